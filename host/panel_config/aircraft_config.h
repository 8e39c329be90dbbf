// An aircraft's aircraft.cfg, as far as its panels go: each variant
// ([fltsim.N]) names the panel folder it flies with, `panel=xxx` for
// Panel.xxx beside the file, nothing for Panel itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gaugehost {

struct AircraftVariant {
    int Number = 0;          // the N of [fltsim.N]
    std::string Title;       // its title=, as UTF-8
    std::string PanelSuffix; // its panel=; empty: the folder Panel
    int SectionLine = 0;     // of its [fltsim.N], the first where it is written twice
    int PanelLine = 0;       // of its panel=; 0 without one
};

// The variants in the order of their numbers, read as a panel.cfg is read
// (the code page, or UTF-8 after its mark; any case; CR LF).
std::vector<AircraftVariant> ParseAircraftVariants(std::string_view bytes);

// "Panel" or "Panel.xxx": the folder of a variant's panel.
std::string PanelFolderName(const std::string& suffix);

} // namespace gaugehost
