// Where serve --edit starts a panel.cfg for a folder that has none: the
// aircraft's chosen panel folder, an aircraft folder's Panel folder, or the
// folder itself; never where a panel.cfg is, whatever its case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "host/panel_window/panel_folder.h"

namespace gaugehost {
namespace {

namespace fs = std::filesystem;

// Each case names a folder and a variant and expects a path or none. None covers an existing
// panel.cfg, a variant the folder does not have, and a path that is no folder.
TEST(NewPanelPath, IsThePanelFolderTheSimulatorWouldReadAndOnlyWhereNoPanelIs)
{
    // The random number keeps runs at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("new_panel_path_" + std::to_string(std::random_device{}()));
    fs::remove_all(root);
    // The parent folders come first, since an ofstream does not create them and would fail without
    // a word.
    const auto make = [&root](const std::string& file, const std::string& text = "") {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file, std::ios::binary) << text;
    };
    make("Docs/notes.txt");
    make("Bare/Panel/panel.bmp");
    // On a file system that tells case apart, asking for panel.cfg by name would miss this one.
    make("Done/Panel/PANEL.CFG", "[Window00]\n");
    // The variant is the value of a panel= line: Night leads to panel.night, whatever the case,
    // and Day is named nowhere.
    make("Jet/aircraft.cfg", "[fltsim.0]\ntitle=Jet\n[fltsim.1]\ntitle=Jet at night\npanel=Night\n");
    make("Jet/Panel/panel.bmp");
    make("Jet/panel.night/panel.bmp");
    const struct {
        std::string Path;
        std::string Variant;
        std::optional<fs::path> Expected;
    } cases[] = {
        {"Docs", "", root / "Docs" / "panel.cfg"},
        {"Bare", "", root / "Bare" / "Panel" / "panel.cfg"},
        {"Bare/Panel", "", root / "Bare" / "Panel" / "panel.cfg"},
        {"Jet", "", root / "Jet" / "Panel" / "panel.cfg"},
        {"Jet", "Night", root / "Jet" / "panel.night" / "panel.cfg"},
        {"Jet", "Day", std::nullopt},
        {"Docs", "Night", std::nullopt},
        {"Done", "", std::nullopt},
        {"Done/Panel", "", std::nullopt},
        {"Docs/notes.txt", "", std::nullopt},
        {"Nowhere", "", std::nullopt},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Path + " " + each.Variant);
        const std::optional<std::string> found = NewPanelPath((root / each.Path).string(), each.Variant);
        EXPECT_EQ(found.has_value(), each.Expected.has_value()) << found.value_or("none");
        if (found && each.Expected) {
            // Compared as paths, so the kind of separator does not matter.
            EXPECT_EQ(fs::path(*found), *each.Expected);
        }
    }
    fs::remove_all(root);
}

} // namespace
} // namespace gaugehost
