/*
 * Turns what a host recorded during one step into listener calls. The call log hears first, then
 * the model acts on each key event in the order recorded, and the finished step goes out with the
 * effects.
 */
#include "host/gauge_set/gauge_set.h"

#include <utility>

namespace gaugehost {

GaugeSet::GaugeSet(std::optional<SimulatorModel> model, GaugeSetListeners listeners)
    : listeners_(std::move(listeners)), model_(std::move(model))
{
}

void GaugeSet::PassOn(std::string_view step, PanelHost& host, std::optional<int> window,
                      std::optional<std::string> gauge)
{
    if (listeners_.Called) listeners_.Called(step, host);
    GaugeStep done{.Host = host, .Window = window, .Gauge = std::move(gauge), .KeyEvents = {}};
    for (const KeyEvent& event : host.KeyEvents()) {
        SentKeyEvent& sent = done.KeyEvents.emplace_back(SentKeyEvent{event, std::nullopt});
        if (model_) sent.Effect = ApplyKeyEvent(*model_, host, event);
    }
    if (listeners_.Stepped) listeners_.Stepped(done);
    // Comes last because the step handed to Stepped refers to this host and its calls.
    host.ClearRecords();
}

} // namespace gaugehost
