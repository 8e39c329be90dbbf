#include "host/workbench/panel_bench.h"

#include <bit>
#include <iostream>

#include "host/isolation/child_process.h"
#include "host/panel_window/window_picture.h"
#include "host/picture/png_output.h"
#include "host/report/state_report.h"

namespace bench {
namespace {

using Json = nlohmann::ordered_json;

} // namespace

PanelBench::PanelBench(SimulatorModel model, PanelConfig config, std::string gaugesFolder, BoxedGauges boxed)
    : record_(std::move(model)), config_(std::move(config)), gaugesFolder_(std::move(gaugesFolder)),
      boxed_(std::move(boxed))
{
}

bool PanelBench::Show(int number, std::string& error)
{
    const std::lock_guard lock(mutex_);
    return ShowLocked(number, error);
}

bool PanelBench::ShowLocked(int number, std::string& error)
{
    const PanelWindow* window = config_.Window(number);
    if (window == nullptr) {
        error = config_.NoWindow(number);
        return false;
    }
    std::unique_ptr<PanelWindowHost>& host = windows_[number];
    if (!host) {
        host =
            std::make_unique<PanelWindowHost>(config_, *window, gaugesFolder_, variables_, boxed_, ReportChildSubject);
        for (const std::string& problem : host->Problems())
            std::cerr << "gaugehost: " << WindowSectionName(number) << ": " << problem << "; drawn as a box\n";
    }
    shown_ = host.get();
    Take();
    Draw();
    return true;
}

void PanelBench::Preset(uint32_t id, double value)
{
    const std::lock_guard lock(mutex_);
    (*variables_)[id] = std::bit_cast<uint64_t>(value);
}

void PanelBench::Take()
{
    for (PlacedGauge& gauge : shown_->Gauges()) {
        if (gauge.Host)
            record_.Take(*gauge.Host, {{"window", shown_->Window().Number}, {"gauge", gauge.Placement.Key}});
    }
    for (const std::string& news : shown_->TakeNews())
        std::cerr << "gaugehost: " << news << "; drawn as a box from here on\n";
}

void PanelBench::FrameLocked()
{
    shown_->Update();
    Take();
    ++frames_;
    Draw();
}

void PanelBench::Draw()
{
    std::vector<std::string> problems; // the boxes', which the state lists
    std::string error;
    const std::optional<bench::Picture> picture = DrawPanelWindow(*shown_, renderer_, problems, error);
    if (picture) {
        picture_ = EncodePng(*picture);
        drawError_.clear();
    } else {
        drawError_ = "cannot draw the window: " + error;
    }
}

void PanelBench::Frame()
{
    const std::lock_guard lock(mutex_);
    FrameLocked();
}

void PanelBench::Idle() { const std::lock_guard lock(mutex_); }

std::string PanelBench::Picture()
{
    const std::lock_guard lock(mutex_);
    return picture_;
}

Json PanelBench::State()
{
    const std::lock_guard lock(mutex_);
    const PanelWindow& shown = shown_->Window();
    Json state = {{"panel", config_.Path},
                  {"window", shown.Number},
                  {"title", shown.Title},
                  {"width", shown_->Width()},
                  {"height", shown_->Height()}};
    Json& windows = state["windows"] = Json::array();
    for (const PanelWindow& window : config_.Windows)
        windows.push_back({{"number", window.Number}, {"title", window.Title}, {"visible", window.Visible}});
    Json& gauges = state["gauges"] = Json::array();
    Json& boxes = state["mouse_boxes"] = Json::array();
    for (const PlacedGauge& gauge : shown_->Gauges()) {
        // The page lists the panel's key events once, not under each gauge.
        gauges.push_back(PlacedGaugeJson(gauge, {}));
        gauges.back().erase("key_events");
        if (gauge.Running()) AppendMouseBoxes(boxes, *gauge.Host, gauge.Place, gauge.Placement.Key);
    }
    Json& problems = state["problems"] = Json::array();
    for (const std::string& problem : config_.Problems)
        problems.push_back(problem);
    for (const std::string& problem : shown_->Problems())
        problems.push_back(problem);
    state["key_events"] = record_.EventsJson();
    state["variables"] = record_.VariablesJson(*variables_);
    state["frame"] = frames_;
    state["crashed"] = false;
    state["fault"] = nullptr; // a gauge's fault boxes that gauge alone
    state["draw_error"] = drawError_.empty() ? Json() : Json(drawError_);
    return state;
}

Json PanelBench::Click(int x, int y, Refusal&)
{
    const std::lock_guard lock(mutex_);
    const uint64_t before = record_.EventCount();
    const WindowClick hit = shown_->Click(x, y);
    Take();
    // As the simulator does: the click, then a frame that shows what it did.
    FrameLocked();
    const PlacedGauge* gauge = hit.Gauge < 0 ? nullptr : &shown_->Gauges()[static_cast<std::size_t>(hit.Gauge)];
    return {{"gauge", gauge ? Json(gauge->Placement.Key) : Json()},
            {"record", hit.Record < 0 ? Json() : Json(hit.Record + 1)},
            {"key_events", record_.EventsJson(before)},
            {"problem", gauge && !gauge->Running() ? Json(gauge->Problem) : Json()}};
}

Json PanelBench::Set(uint32_t id, double value, Refusal&)
{
    const std::lock_guard lock(mutex_);
    (*variables_)[id] = std::bit_cast<uint64_t>(value);
    record_.Note(id);
    return {{"id", id}, {"value", JsonNumber(value)}};
}

Json PanelBench::ShowWindow(int number, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    std::string error;
    if (!ShowLocked(number, error)) {
        refusal = {404, error};
        return {};
    }
    return {{"window", number}};
}

} // namespace bench
