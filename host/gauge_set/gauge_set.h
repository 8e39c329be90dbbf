// Gauges on the simulator's one set of variables, as run, panel and the
// workbench drive them: one gauge of a module (SingleGauge) or the windows
// of a panel.cfg (WindowGauges). After each step the model, where one runs,
// answers every key event a gauge sent, and whoever drives the gauges hears
// what each sent, with the service calls that went before.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/module_host/panel_host.h"
#include "host/report/state_documents.h"
#include "host/simulator/simulator_model.h"

namespace gaugehost {

// What one gauge did in one step.
struct GaugeStep {
    PanelHost& Host; // its service calls in the step: Host.Calls()
    // In a panel, the window and the gauge's key.
    std::optional<int> Window;
    std::optional<std::string> Gauge;
    std::vector<SentKeyEvent> KeyEvents;
};

// Who hears of the gauges; any may be left empty.
struct GaugeSetListeners {
    // A step's service calls, before the model acts on its key events: a
    // log that shows variables as the gauge read them. A lone gauge's step
    // has a name ("install", "update 1: refresh"); a window's has none.
    std::function<void(std::string_view step, const PanelHost& host)> Called;
    // Each gauge's every step, while it runs.
    std::function<void(const GaugeStep& step)> Stepped;
    // A window just opened cannot show one of its gauges, or its background:
    // "gauge02 (selvane!X): no gauge of that name".
    std::function<void(int window, const std::string& problem)> Unshown;
    // A gauge of a window a fault stopped: "gauge01 (torvik!T) stopped: update: ...".
    std::function<void(const std::string& news)> Stopped;
};

class GaugeSet {
public:
    GaugeSet(const GaugeSet&) = delete;
    GaugeSet& operator=(const GaugeSet&) = delete;

    // A variable's value, as the simulator sets it between steps.
    void Set(uint32_t id, double value) { (*variables_)[id] = std::bit_cast<uint64_t>(value); }
    const SimVariables& Variables() const { return *variables_; }
    const std::optional<SimulatorModel>& Model() const { return model_; }

protected:
    GaugeSet(std::optional<SimulatorModel> model, GaugeSetListeners listeners);
    ~GaugeSet() = default;

    // The host's key events since its last step, the model acting on each,
    // to the listener with its calls; then the host forgets both.
    void PassOn(std::string_view step, PanelHost& host, std::optional<int> window = std::nullopt,
                std::optional<std::string> gauge = std::nullopt);

    std::shared_ptr<SimVariables> variables_ = std::make_shared<SimVariables>();
    GaugeSetListeners listeners_;

private:
    std::optional<SimulatorModel> model_;
};

} // namespace gaugehost
