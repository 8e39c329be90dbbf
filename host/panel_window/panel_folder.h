// The panel.cfg a builder means by a path: the file itself, a Panel folder,
// or an aircraft's folder (or its aircraft.cfg), whose variants may each fly
// with a panel folder of their own (Panel.xxx).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gaugehost {

struct FoundPanel {
    std::string ConfigPath;
    // For an aircraft's folder: which panel folder opened, and the others
    // its aircraft.cfg names, with how to open them; else empty.
    std::string Notice;
};

// `variant` ("xxx" or "Panel.xxx"; empty: the default) picks among an
// aircraft's panels. A path that is not there is taken as the file, for its
// reader to say so. Null with `error` for a folder that holds no panel, or a
// variant the aircraft does not have.
std::optional<FoundPanel> FindPanel(const std::string& path, const std::string& variant, std::string& error);

// Where a new panel.cfg goes for `path`, a folder that holds none: the
// panel folder of an aircraft's folder (as FindPanel picks it), the Panel
// folder of one without an aircraft.cfg, or else the folder itself, taken
// as a Panel folder. Null for any other path, and where that panel.cfg is.
std::optional<std::string> NewPanelPath(const std::string& path, const std::string& variant);

// One of the panels an aircraft's variants fly with: the folder's suffix
// (Panel.xxx; empty for Panel), the first variant's title and the line of
// its panel= in the aircraft.cfg (0: none, or the Panel folder no variant
// names), the folder and its panel.cfg where they are there.
struct AircraftPanelFolder {
    std::string Suffix;
    std::string Title;
    int PanelLine = 0;
    std::optional<std::string> Folder;
    std::optional<std::string> ConfigPath;
};

// The aircraft.cfg `path` stands for: the path itself where it names one, or
// the one in the folder it names; null for any other path.
std::optional<std::string> AircraftConfigOf(const std::string& path);

// Each panel the aircraft.cfg's variants name, once, in their order; its
// Panel folder first where no variant names it.
std::vector<AircraftPanelFolder> AircraftPanelFolders(const std::string& aircraftConfig);

// What a path that is neither a panel nor a gauge module is, in plain words,
// and what gaugehost takes instead.
std::string NotAPanelOrModule(const std::string& path, const std::string& what);

} // namespace gaugehost
