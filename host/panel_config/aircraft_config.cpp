/*
 * Builds the list of variants in one pass over the lines of an aircraft.cfg. A section line
 * chooses the variant that the keys after it fill, and a line that finds no variant chosen is
 * passed over without a report. Sorting waits until the last line is read, since the chosen
 * variant is a pointer into the list.
 */
#include "host/panel_config/aircraft_config.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "host/panel_config/config_line.h"
#include "host/panel_config/panel_text.h"
#include "host/text/windows_name.h"

namespace gaugehost {

std::vector<AircraftVariant> ParseAircraftVariants(std::string_view bytes)
{
    std::vector<AircraftVariant> variants;
    AircraftVariant* variant = nullptr;
    std::istringstream lines(PanelTextAsUtf8(bytes));
    int number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        ++number;
        const std::string_view line = Trim(WithoutComment(raw));
        if (line.empty()) continue;
        if (line.front() == '[') {
            // Cleared before the name is checked, so that keys under another section, or under one
            // without its ']', don't land in the variant before it.
            variant = nullptr;
            if (line.back() != ']') continue;
            // "[FltSim.2]" becomes "fltsim.2" and gives 2. A lone "[" has already failed the ']'
            // test, so size() - 2 can't go below 0.
            const std::optional<int> variantNumber =
                Numbered(LowerCase(Trim(line.substr(1, line.size() - 2))), "fltsim.");
            if (!variantNumber) continue;
            // A section written twice is one variant, as the simulator reads it.
            const auto found = std::ranges::find(variants, *variantNumber, &AircraftVariant::Number);
            variant = found != variants.end() ? &*found
                                              : &variants.emplace_back(AircraftVariant{.Number = *variantNumber,
                                                                                       .Title = "",
                                                                                       .PanelSuffix = "",
                                                                                       .SectionLine = number,
                                                                                       .PanelLine = 0});
            continue;
        }
        const std::size_t equals = line.find('=');
        if (variant == nullptr || equals == std::string_view::npos) continue;
        const std::string key = LowerCase(Trim(line.substr(0, equals)));
        const std::string value(Trim(line.substr(equals + 1)));
        if (key == "panel") {
            // The last panel= wins. An empty value still sets PanelLine, which tells it from a
            // variant with no panel= at all.
            variant->PanelSuffix = value;
            variant->PanelLine = number;
        }
        if (key == "title") variant->Title = value;
    }
    std::ranges::sort(variants, {}, &AircraftVariant::Number);
    return variants;
}

std::string PanelFolderName(const std::string& suffix) { return suffix.empty() ? "Panel" : "Panel." + suffix; }

} // namespace gaugehost
