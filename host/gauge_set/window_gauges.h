// The windows of a panel.cfg, one shown at a time, every gauge each places
// on the panel's one set of variables: `gaugehost panel` and the workbench's
// panel. A window's gauges load when it is first shown and keep their state
// when another is; only the shown window runs. A gauge that cannot be shown
// is a labelled box; it never stops the rest.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/gauge_set/gauge_set.h"
#include "host/panel_config/panel_config.h"
#include "host/panel_window/panel_window_host.h"
#include "host/picture/panel_renderer.h"
#include "host/report/workbench_documents.h"
#include "host/text/outcome.h"

namespace gaugehost {

class WindowGauges : public GaugeSet {
public:
    // The boxed gauges are not run at all; `reportRunning` hears of every
    // gauge whose code is about to run.
    WindowGauges(std::optional<SimulatorModel> model, GaugeSetListeners listeners, PanelConfig config,
                 std::string gaugesFolder, BoxedGauges boxed = {}, RunningGaugeReport reportRunning = {});

    // Shows window `number`, loading its gauges the first time; refused
    // (404) when the panel has no such window.
    Completion Show(int number);
    // The panel as edited: the gauges of `window` (-1: of every window)
    // loaded again on the same variables, the shown window shown again, or,
    // where the edit took it out, the first visible one.
    Completion Replace(PanelConfig config, int window);

    // What the simulator does each cycle, for the shown window's gauges.
    void Frame();
    // A click in the shown window's pixels, to the gauge drawn on top there.
    WindowClick Click(int x, int y);

    // The shown window's picture; `problems` gets its boxes' reasons.
    Outcome<Picture> Draw(PanelRenderer& renderer, std::vector<std::string>& problems) const;
    // What `panel --json` says of the shown window; `keyEvents` gives each
    // gauge's (nullopt: the document leaves them out), `withShows` for the
    // workbench.
    using KeyEventsOf = std::function<std::optional<std::vector<KeyEventEntry>>(const PlacedGauge&)>;
    PanelWindowDocument Document(const KeyEventsOf& keyEvents, bool withShows = false) const;
    // The mouse boxes of the shown window's running gauges, in its pixels.
    std::vector<MouseBoxEntry> MouseBoxes() const;

    const PanelConfig& Config() const { return config_; }
    const std::string& GaugesFolder() const { return gaugesFolder_; }
    const PanelWindowHost& Shown() const { return *shown_; }

private:
    // Each of the shown window's gauges' steps to the listener, then its
    // gauges a fault stopped.
    void PassOnShown();

    PanelConfig config_;
    std::string gaugesFolder_;
    BoxedGauges boxed_;
    RunningGaugeReport reportRunning_;
    std::map<int, std::unique_ptr<PanelWindowHost>> windows_; // those shown so far, by number
    PanelWindowHost* shown_ = nullptr;
};

} // namespace gaugehost
