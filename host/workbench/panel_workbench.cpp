#include "host/workbench/panel_workbench.h"

#include <iostream>

#include "host/isolation/child_process.h"
#include "host/report/workbench_documents.h"
#include "host/workbench/edit_requests.h"

namespace gaugehost {
namespace {

using Json = nlohmann::ordered_json;

int HttpStatusOf(EditStatus status)
{
    switch (status) {
    case EditStatus::Done: return 200;
    case EditStatus::Refused: return 400;
    case EditStatus::Conflict: return 409;
    case EditStatus::Failed: break;
    }
    return 500;
}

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

void PanelWorkbench::Idle() { const std::lock_guard lock(mutex_); }

std::string PanelWorkbench::Picture()
{
    const std::lock_guard lock(mutex_);
    return frame_.Png();
}

Json PanelWorkbench::State(unsigned load)
{
    const std::lock_guard lock(mutex_);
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
                              .Editing = editing_,
                              .Notice = UnlessEmpty(notice_),
                              .EditsAside = aside_.size()};
    for (const PanelWindow& window : config.Windows)
        state.Windows.push_back({window.Number, window.Title, window.Visible});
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

void PanelWorkbench::EnableEditing(PanelEditor editor)
{
    const std::lock_guard lock(mutex_);
    editor_.emplace(std::move(editor));
    catalog_.emplace(gauges_.GaugesFolder());
    editing_ = true;
}

void PanelWorkbench::RebuildLocked(int window)
{
    std::string error;
    // An edit adds, moves and removes gauges, never windows: the shown one is still there.
    if (gauges_.Replace(editor_->Config(), window, error)) {
        Draw();
    } else {
        std::cerr << "gaugehost: " << error << '\n';
    }
}

Json PanelWorkbench::Edit(const EditCall& call, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!editor_) {
        refusal = NotEditing();
        return {};
    }
    const std::string before = editor_->Bytes();
    // So that whoever watches the file takes the save for no change made elsewhere.
    if (call.Action == "save" && saving_) saving_(editor_->Path(), before);
    const EditAnswer answer = call.Apply(*editor_);
    if (answer.Status != EditStatus::Done) {
        refusal = {HttpStatusOf(answer.Status), answer.Message};
        return {};
    }
    Journal(call);
    if (editor_->Bytes() != before) RebuildLocked(call.Window);
    return EditAnswerDocument{.Edit = call.Action,
                              .Gauge = UnlessEmpty(answer.Gauge),
                              .Message = answer.Message,
                              .Unsaved = editor_->Changed(),
                              .CanUndo = editor_->CanUndo(),
                              .CanRedo = editor_->CanRedo()};
}

std::string PanelWorkbench::PanelText(Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!editor_) {
        refusal = NotEditing();
        return {};
    }
    return PanelTextAsUtf8(editor_->Bytes());
}

bool PanelWorkbench::UnsavedEdits()
{
    const std::lock_guard lock(mutex_);
    return editor_ && editor_->Changed();
}

void PanelWorkbench::Journal(const EditCall& call)
{
    if (call.Action == "undo") {
        journal_.Undone();
    } else if (call.Action == "redo") {
        journal_.Redone();
    } else if (call.Action == "save") {
        journal_.Saved();
    } else {
        journal_.Done(call.Action, call.Body);
    }
}

void PanelWorkbench::SetAside(nlohmann::json edits)
{
    const std::lock_guard lock(mutex_);
    aside_ = edits.is_array() ? std::move(edits) : nlohmann::json::array();
}

std::optional<nlohmann::json> PanelWorkbench::EditsToKeep()
{
    const std::lock_guard lock(mutex_);
    nlohmann::json edits = aside_;
    if (!editor_ || !editor_->Changed()) return edits;
    const std::optional<nlohmann::json> unsaved = journal_.Unsaved();
    if (!unsaved) return std::nullopt;
    for (const nlohmann::json& edit : *unsaved)
        edits.push_back(edit);
    return edits;
}

void PanelWorkbench::OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving)
{
    const std::lock_guard lock(mutex_);
    saving_ = std::move(saving);
}

Json PanelWorkbench::Aside(bool apply, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!editor_) {
        refusal = NotEditing();
        return {};
    }
    if (aside_.empty()) {
        refusal = {400, "no edits are kept aside"};
        return {};
    }
    const std::size_t count = aside_.size();
    std::string message;
    if (apply) {
        // Each on the file as it is now; one whose gauge or window is gone is told, not fatal.
        std::size_t applied = 0;
        std::string notApplied;
        for (const nlohmann::json& edit : aside_) {
            const std::string action = edit.value("edit", "");
            std::string invalid;
            const std::optional<EditCall> call = EditCallOf(action, edit, invalid);
            const EditAnswer answer = call ? call->Apply(*editor_) : EditAnswer{EditStatus::Refused, invalid, ""};
            if (answer.Status == EditStatus::Done) {
                Journal(*call);
                ++applied;
            } else {
                notApplied += "; not applied: " + action + " " + edit.value("gauge", edit.value("name", "")) +
                              " of window " + std::to_string(edit.value("window", 0)) + ": " + answer.Message;
            }
        }
        message = std::to_string(applied) + " of " + std::to_string(count) + " edits kept aside applied" + notApplied;
        RebuildLocked(-1);
    } else {
        message = std::to_string(count) + " edits kept aside discarded";
    }
    aside_ = nlohmann::json::array();
    return EditAnswerDocument{.Edit = "aside",
                              .Gauge = std::nullopt,
                              .Message = message,
                              .Unsaved = editor_->Changed(),
                              .CanUndo = editor_->CanUndo(),
                              .CanRedo = editor_->CanRedo()};
}

} // namespace gaugehost
