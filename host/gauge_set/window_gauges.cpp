/*
 * Keeps a host for each window of the panel shown so far and runs the one shown_ points to. Show
 * loads or finds that host, Frame and Click run it, and each of them ends in PassOnShown, which
 * gives the listeners what the gauges sent and which of them stopped. Apart from Show and the
 * plain getters, the methods here use shown_ unchecked, so a Show must have succeeded first.
 */
#include "host/gauge_set/window_gauges.h"

#include <utility>

#include "host/gauge_set/workbench_record.h"
#include "host/panel_window/window_picture.h"
#include "host/report/state_report.h"

namespace gaugehost {

WindowGauges::WindowGauges(std::optional<SimulatorModel> model, GaugeSetListeners listeners, PanelConfig config,
                           std::string gaugesFolder, BoxedGauges boxed, RunningGaugeReport reportRunning)
    : GaugeSet(std::move(model), std::move(listeners)), config_(std::move(config)),
      gaugesFolder_(std::move(gaugesFolder)), boxed_(std::move(boxed)), reportRunning_(std::move(reportRunning))
{
}

Completion WindowGauges::Show(int number)
{
    const PanelWindow* window = config_.Window(number);
    if (window == nullptr) return Refusal{404, config_.NoWindow(number)};
    // Looked up only once the panel is known to have the window, so a refused number leaves no
    // empty entry in the map.
    std::unique_ptr<PanelWindowHost>& host = windows_[number];
    if (!host) {
        host = std::make_unique<PanelWindowHost>(config_, *window, gaugesFolder_, variables_, boxed_, reportRunning_);
        if (listeners_.Unshown) {
            for (const std::string& problem : host->Problems())
                listeners_.Unshown(number, problem);
        }
    }
    shown_ = host.get();
    PassOnShown();
    return Done{};
}

Completion WindowGauges::Replace(PanelConfig config, int window)
{
    // The number is read first, since the erasing below may destroy the very host shown_ points
    // to.
    int shown = shown_->Window().Number;
    shown_ = nullptr;
    config.Path = config_.Path;
    config_ = std::move(config);
    if (window < 0) {
        windows_.clear();
    } else {
        // Only this window loads again: with window 3 shown and window 1 edited, Show(3) finds its
        // host and loads nothing, and window 1 loads when next shown.
        windows_.erase(window);
    }
    // An edit that took the shown window out shows the panel's first.
    if (config_.Window(shown) == nullptr && config_.FirstVisible() != nullptr) shown = config_.FirstVisible()->Number;
    return Show(shown);
}

void WindowGauges::PassOnShown()
{
    for (PlacedGauge& gauge : shown_->Gauges()) {
        if (gauge.Host) PassOn("", *gauge.Host, shown_->Window().Number, gauge.Placement.Key);
    }
    // Without a listener the news is left with the window's host, not popped. With one, it comes
    // after the key events passed on above.
    if (!listeners_.Stopped) return;
    for (const std::string& news : shown_->PopNews())
        listeners_.Stopped(news);
}

void WindowGauges::Frame()
{
    shown_->Update();
    PassOnShown();
}

WindowClick WindowGauges::Click(int x, int y)
{
    const WindowClick hit = shown_->Click(x, y);
    PassOnShown();
    return hit;
}

Outcome<Picture> WindowGauges::Draw(PanelRenderer& renderer, std::vector<std::string>& problems) const
{
    std::string error;
    std::optional<Picture> picture = DrawPanelWindow(*shown_, renderer, problems, error);
    if (!picture) return Refusal{500, error};
    return std::move(*picture);
}

PanelWindowDocument WindowGauges::Document(const KeyEventsOf& keyEvents, bool withShows) const
{
    const PanelWindow& window = shown_->Window();
    PanelWindowDocument document{.Panel = config_.Path,
                                 .Window = window.Number,
                                 .Title = window.Title,
                                 .Width = shown_->Width(),
                                 .Height = shown_->Height(),
                                 .Gauges = {}};
    for (const PlacedGauge& gauge : shown_->Gauges())
        document.Gauges.push_back(PlacedGaugeEntryOf(gauge, keyEvents(gauge), withShows));
    return document;
}

std::vector<MouseBoxEntry> WindowGauges::MouseBoxes() const
{
    std::vector<MouseBoxEntry> boxes;
    for (const PlacedGauge& gauge : shown_->Gauges()) {
        // Document lists every gauge the window places, but a gauge that is not running could take
        // no click, so it gets no boxes.
        if (gauge.Running()) AppendMouseBoxes(boxes, *gauge.Host, gauge.Place, gauge.Placement.Key);
    }
    return boxes;
}

} // namespace gaugehost
