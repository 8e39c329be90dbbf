// What the panel's checks run over: each panel.cfg as the simulator reads
// it, its windows laid out as the simulator lays them out (backgrounds read,
// each gauge's face read from its module without running any of it), and,
// for an aircraft, the panels its variants name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/panel_config/panel_config.h"
#include "host/panel_window/panel_folder.h"
#include "host/panel_window/window_layout.h"

namespace gaugehost {

// A placed gauge as its module has it: where the module is, why it cannot
// be shown (empty: it can), and its place in the window.
struct GaugeFace {
    std::string ModuleFile;  // empty: the module was not found
    bool ModuleRead = false; // its records read: a module of this format
    std::string Problem;
    std::optional<PixelRect> Natural;
    GaugePlace Place;
};

struct LaidOutWindow {
    std::optional<Dib> Background;
    std::string BackgroundProblem; // empty: read, or none named
    std::vector<GaugeFace> Gauges; // as the window's Gauges
    WindowExtent Extent;
};

struct CheckedPanel {
    PanelConfig Config;
    std::string GaugesFolder;
    bool GaugesFolderThere = false;
    std::vector<LaidOutWindow> Windows; // as Config.Windows
};

struct PanelCheckSubject {
    // For an aircraft: its aircraft.cfg and the panels it names.
    std::optional<std::string> AircraftConfig;
    std::vector<AircraftPanelFolder> AircraftPanels;
    std::vector<CheckedPanel> Panels;
    // How long one of a module's own checks may take.
    double TimeoutSeconds = 5;
};

// The panel.cfg read and laid out; `gaugesFolder` empty: the Gauges folder
// three levels up.
CheckedPanel LayOutPanel(PanelConfig config, const std::string& gaugesFolder);

// What `path` means (a panel.cfg, a Panel folder, an aircraft's folder or
// its aircraft.cfg, with every variant's panel or only `variant`'s), read.
// Null with `error` for a path that is no panel (`usage` set: a bad
// argument) or a panel.cfg that cannot be read.
std::optional<PanelCheckSubject> ReadCheckSubject(const std::string& path, const std::string& variant,
                                                  const std::string& gaugesFolder, std::string& error, bool& usage);

} // namespace gaugehost
