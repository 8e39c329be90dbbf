#include "host/workbench/panel_workbench.h"

#include <iostream>

#include "host/isolation/child_process.h"
#include "host/report/workbench_documents.h"
#include "host/workbench/workbench_server.h"

namespace gaugehost {
namespace {

using Json = nlohmann::ordered_json;

} // namespace

PanelWorkbench::PanelWorkbench(SimulatorModel model, PanelConfig config, std::string gaugesFolder, BoxedGauges boxed)
    : gauges_(
          std::move(model),
          {.Called = {},
           .Stepped = [this](const GaugeStep& step) { record_.Add(step); },
           .Unshown =
               [](int window, const std::string& problem) {
                   std::cerr << "gaugehost: " << WindowSectionName(window) << ": " << WithHowShown(problem, false)
                             << '\n';
               },
           .Stopped = [](const std::string& news) { std::cerr << "gaugehost: " << WithHowShown(news, true) << '\n'; }},
          std::move(config), std::move(gaugesFolder), std::move(boxed), ReportRunningGauge)
{
}

bool PanelWorkbench::Show(int number, std::string& error)
{
    const std::lock_guard lock(mutex_);
    return ShowLocked(number, error);
}

bool PanelWorkbench::ShowLocked(int number, std::string& error)
{
    if (!gauges_.Show(number, error)) return false;
    Draw();
    return true;
}

void PanelWorkbench::Preset(uint32_t id, double value)
{
    const std::lock_guard lock(mutex_);
    gauges_.Set(id, value);
}

void PanelWorkbench::FrameLocked()
{
    gauges_.Frame();
    ++frames_;
    Draw();
}

void PanelWorkbench::Draw()
{
    std::vector<std::string> problems; // the boxes', which the state lists
    std::string error;
    std::optional<gaugehost::Picture> picture = gauges_.Draw(renderer_, problems, error);
    frame_.Update(std::move(picture), "the window", error);
}

void PanelWorkbench::Frame()
{
    const std::lock_guard lock(mutex_);
    FrameLocked();
}

Json PanelWorkbench::StateLocked(unsigned load)
{
    const PanelConfig& config = gauges_.Config();
    // The page lists the panel's key events once, not under each gauge.
    PanelWorkbenchState state{.Shown = gauges_.Document([](const PlacedGauge&) { return std::nullopt; }, true),
                              .Windows = {},
                              .MouseBoxes = gauges_.MouseBoxes(),
                              .Problems = config.Problems,
                              .KeyEvents = record_.Events(),
                              .Variables = record_.Variables(gauges_),
                              .Frame = frames_,
                              .DrawError = UnlessEmpty(frame_.DrawError()),
                              .Load = load,
                              .Editing = editsAside_.has_value(),
                              .Notice = UnlessEmpty(notice_),
                              .EditsAside = editsAside_.value_or(0),
                              .Unsaved = history_.Unsaved,
                              .CanUndo = history_.CanUndo,
                              .CanRedo = history_.CanRedo,
                              .RequestLimit = MaxRequestBody};
    for (const PanelWindow& window : config.Windows) {
        std::vector<int> size;
        if (window.SizeWidth) size.push_back(*window.SizeWidth);
        if (window.SizeHeight) size.push_back(*window.SizeHeight);
        state.Windows.push_back({.Number = window.Number,
                                 .Title = window.Title,
                                 .Visible = window.Visible,
                                 .File = UnlessEmpty(window.File),
                                 .SizeMm = std::move(size),
                                 .Position = UnlessEmpty(window.Position),
                                 .Ident = UnlessEmpty(window.Ident),
                                 .BackgroundColour = window.BackgroundColour});
    }
    for (const std::string& problem : gauges_.Shown().Problems())
        state.Problems.push_back(problem);
    return state;
}

Json PanelWorkbench::Click(int x, int y, Refusal&)
{
    const std::lock_guard lock(mutex_);
    const uint64_t before = record_.EventCount();
    const WindowClick hit = gauges_.Click(x, y);
    // As the simulator does: the click, then a frame that shows what it did.
    FrameLocked();
    const PlacedGauge* gauge = hit.Gauge < 0 ? nullptr : &gauges_.Shown().Gauges()[static_cast<std::size_t>(hit.Gauge)];
    return PanelClickAnswer{.Gauge = gauge ? std::optional(gauge->Placement.Key) : std::nullopt,
                            .Record = hit.Record < 0 ? std::nullopt : std::optional(hit.Record + 1),
                            .KeyEvents = record_.Events(before),
                            .Problem = gauge && !gauge->Running() ? std::optional(gauge->Problem) : std::nullopt};
}

Json PanelWorkbench::Set(uint32_t id, double value, Refusal&)
{
    const std::lock_guard lock(mutex_);
    gauges_.Set(id, value);
    record_.Note(id);
    return SetAnswer{id, value};
}

Json PanelWorkbench::ShowWindow(int number, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    std::string error;
    if (!ShowLocked(number, error)) {
        refusal = {404, error};
        return {};
    }
    return WindowAnswer{number};
}

void PanelWorkbench::SetNotice(std::string notice)
{
    const std::lock_guard lock(mutex_);
    notice_ = std::move(notice);
}

void PanelWorkbench::EnableEditing(PanelEditor editor)
{
    edits_ = std::make_unique<PanelEdits>(*this, std::move(editor), gauges_.GaugesFolder());
}

void PanelWorkbench::SetAside(nlohmann::json edits) { edits_->SetAside(std::move(edits)); }

void PanelWorkbench::OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving)
{
    edits_->OnSaving(std::move(saving));
}

std::optional<nlohmann::json> PanelWorkbench::EditsToKeep()
{
    return edits_ ? edits_->EditsToKeep() : nlohmann::json::array();
}

void PanelWorkbench::Replace(const PanelConfig& config, int window)
{
    const std::lock_guard lock(mutex_);
    std::string error;
    if (gauges_.Replace(config, window, error)) {
        Draw();
    } else {
        std::cerr << "gaugehost: " << error << '\n';
    }
}

void PanelWorkbench::ShowEditing(std::size_t editsAside, EditHistory history)
{
    const std::lock_guard lock(mutex_);
    editsAside_ = editsAside;
    history_ = history;
}

} // namespace gaugehost
