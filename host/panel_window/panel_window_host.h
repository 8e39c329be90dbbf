// One window of an aircraft's panel, running: every gauge the window names,
// each in its own stand-in host with its own instance of its module, all on
// one set of simulator variables. A gauge that cannot run (element kinds this
// host does not run, imports it cannot serve, an entry that refuses, a fault
// at install) stays in the list with the reason and shows its face: the
// gauge as it stands at load, read without running it. One whose face cannot
// be read either (its module missing or damaged, no gauge of that name) is
// drawn as a labelled box. Neither ever stops the rest.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/module_host/panel_host.h"
#include "host/panel_config/panel_config.h"
#include "host/picture/gauge_place.h"
#include "host/resources/dib.h"

namespace gaugehost {

struct PlacedGauge {
    GaugePlacement Placement;
    std::string ModulePath;          // empty when the module was not found
    std::string ModuleGauge;         // the gauge asked of the module; empty for its first
    std::unique_ptr<PanelHost> Host; // null when the module could not be loaded
    GaugePlace Place;
    std::string Problem; // why it does not run; empty while it runs

    bool Running() const { return Problem.empty(); }
    // Not running, but shown by its face (Host holds it).
    bool FaceShown() const { return !Running() && Host != nullptr && Host->FaceOnly(); }
    // "gauge01 (torvik!TAVO_TORVIK)"
    std::string Label() const { return Placement.Key + " (" + Placement.Name() + ")"; }
    // "Window00 gauge01 (torvik!TAVO_TORVIK)": whose code runs, for a child
    // process's parent, and the key of BoxedGauges.
    std::string RunningGauge;
};

// Gauges drawn as boxes from the start, each with the reason: those whose code
// took an earlier run's process down. By PlacedGauge::RunningGauge.
using BoxedGauges = std::map<std::string, std::string>;

// Told whose code runs from now on (a PlacedGauge's RunningGauge, "" for none),
// so that a process running the window can put a crash or hang down to it.
using RunningGaugeReport = std::function<void(const std::string& runningGauge)>;

// A line of Problems() or PopNews() as stderr says it: with how the gauge is
// drawn, "; drawn as a box" (from here on, for news), unless the line says
// already that its face is shown.
std::string WithHowShown(const std::string& line, bool fromHereOn);

// Where a click in window pixels went.
struct WindowClick {
    int Gauge = -1;  // index into Gauges(); -1 where no gauge lies under it
    int Record = -1; // the mouse record that took it, as PanelHost::Click
    int GaugeX = 0, GaugeY = 0;
};

class PanelWindowHost {
public:
    // Loads the window's background (beside the panel.cfg) and every gauge
    // from `gaugesFolder` but the boxed ones, and installs and initializes
    // them. Windows of one panel share `variables`, as they share the
    // simulator; null: its own. `reportRunning` hears of every gauge whose
    // code is about to run, from here on.
    PanelWindowHost(const PanelConfig& config, const PanelWindow& window, const std::string& gaugesFolder,
                    std::shared_ptr<SimVariables> variables = nullptr, const BoxedGauges& boxed = {},
                    RunningGaugeReport reportRunning = {});

    const PanelWindow& Window() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Null when the window names none or it could not be read (see Problems()).
    const std::optional<Dib>& Background() const { return background_; }

    std::vector<PlacedGauge>& Gauges() { return gauges_; }
    const std::vector<PlacedGauge>& Gauges() const { return gauges_; }

    void SetVar(uint32_t id, double value) { (*variables_)[id] = std::bit_cast<uint64_t>(value); }
    const SimVariables& Variables() const { return *variables_; }

    // What the simulator does each cycle: every running gauge's update, then
    // its elements' refresh.
    void Update();
    // A click in window pixels goes to the gauge drawn on top there (the last
    // listed), in that gauge's own pixels. The simulator acts on the key
    // events it sent before the next Update shows what they did.
    WindowClick Click(int x, int y);

    // The window's own problems (its background) and each gauge's, as lines.
    std::vector<std::string> Problems() const;
    // What happened since the last call: gauges stopped by a fault.
    std::vector<std::string> PopNews();

private:
    void Open(PlacedGauge& gauge, const std::string& gaugesFolder, const BoxedGauges& boxed);
    void Stop(PlacedGauge& gauge, const std::string& step);
    // The gauge's face in place of the host that could not run it; false
    // when the face cannot be read either.
    bool ShowFace(PlacedGauge& gauge);
    void ReportRunning(const std::string& runningGauge) const;

    PanelWindow window_;
    RunningGaugeReport reportRunning_;
    std::shared_ptr<SimVariables> variables_;
    std::optional<Dib> background_;
    std::string backgroundProblem_;
    int width_ = 0, height_ = 0;
    std::vector<PlacedGauge> gauges_;
    std::vector<std::string> news_;
};

} // namespace gaugehost
