/*
 * Runs one window of a panel at a time behind a single mutex. Showing a window builds its host on
 * first use and points shown_ at it; clicks and frames then go to that host, Take collects what
 * the gauges did into the record, and Draw refreshes the picture that is handed out. Show has to
 * succeed before State, Click or a frame, because they follow shown_ without a check. Once an
 * editor is enabled, an edit changes the editor's text, enters the journal and rebuilds the hosts
 * it touches.
 */
#include "host/workbench/panel_bench.h"

#include <bit>
#include <iostream>

#include "host/isolation/child_process.h"
#include "host/panel_window/window_picture.h"
#include "host/picture/png_output.h"
#include "host/report/state_report.h"
#include "host/report/workbench_documents.h"
#include "host/workbench/edit_requests.h"

namespace bench {
namespace {

using Json = nlohmann::ordered_json;

int HttpStatusOf(EditStatus status)
{
    // There is no default case, so a compiler that checks enum switches can point at a new status;
    // Failed, and a value outside the enum, end at 500.
    switch (status) {
    case EditStatus::Done: return 200;
    case EditStatus::Refused: return 400;
    case EditStatus::Conflict: return 409;
    case EditStatus::Failed: break;
    }
    return 500;
}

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

// Expects mutex_ to be held, as the other Locked methods do. RebuildLocked calls it inside Edit's
// lock, where the public Show would deadlock.
bool PanelBench::ShowLocked(int number, std::string& error)
{
    const PanelWindow* window = config_.Window(number);
    if (window == nullptr) {
        error = config_.NoWindow(number);
        return false;
    }
    // The reference is to the map's own slot, so the host made below stays in windows_ and a later
    // visit finds it with its state. The number is checked first, since operator[] would leave an
    // empty slot for an unknown window.
    std::unique_ptr<PanelWindowHost>& host = windows_[number];
    if (!host) {
        host =
            std::make_unique<PanelWindowHost>(config_, *window, gaugesFolder_, variables_, boxed_, ReportChildSubject);
        for (const std::string& problem : host->Problems())
            std::cerr << "gaugehost: " << WindowSectionName(number) << ": " << problem << "; drawn as a box\n";
    }
    // windows_ owns the host; shown_ only borrows it and is valid until that entry is erased.
    shown_ = host.get();
    Take();
    Draw();
    return true;
}

// The variable holds the bits of the double, not a converted integer: 1.0 is stored as
// 0x3FF0000000000000. Unlike Set, this does not note the id in the record.
void PanelBench::Preset(uint32_t id, double value)
{
    const std::lock_guard lock(mutex_);
    (*variables_)[id] = std::bit_cast<uint64_t>(value);
}

// Has to follow each step that runs gauges: showing, clicking and framing all call it. What a
// gauge did is filed under its window number and key; a gauge without a Host is passed over.
void PanelBench::Take()
{
    for (PlacedGauge& gauge : shown_->Gauges()) {
        if (gauge.Host) record_.Take(*gauge.Host, shown_->Window().Number, gauge.Placement.Key);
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

// A failed drawing leaves picture_ untouched, so Picture goes on answering the last good one while
// State carries the error. The next success clears the error.
void PanelBench::Draw()
{
    std::vector<std::string> problems; // the boxes', which the state lists
    std::string error;
    std::optional<bench::Picture> picture = DrawPanelWindow(*shown_, renderer_, problems, error);
    if (picture) {
        picture_.Update(std::move(*picture));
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

// Takes and releases the lock, so it returns only when a call in progress on another thread has
// finished.
void PanelBench::Idle() { const std::lock_guard lock(mutex_); }

std::string PanelBench::Picture()
{
    const std::lock_guard lock(mutex_);
    return picture_.Bytes();
}

// Tells what earlier calls left behind and runs no frame itself.
Json PanelBench::State(unsigned load)
{
    const std::lock_guard lock(mutex_);
    const PanelWindow& shown = shown_->Window();
    PanelBenchState state{.Shown = {.Panel = config_.Path,
                                    .Window = shown.Number,
                                    .Title = shown.Title,
                                    .Width = shown_->Width(),
                                    .Height = shown_->Height(),
                                    .Gauges = {}},
                          .Windows = {},
                          .MouseBoxes = {},
                          .Problems = config_.Problems,
                          .KeyEvents = record_.Events(),
                          .Variables = record_.Variables(*variables_),
                          .Frame = frames_,
                          .DrawError = UnlessEmpty(drawError_),
                          .Load = load,
                          .Editing = editing_,
                          .Notice = UnlessEmpty(notice_),
                          .EditsAside = aside_.size()};
    for (const PanelWindow& window : config_.Windows)
        state.Windows.push_back({window.Number, window.Title, window.Visible});
    for (const PlacedGauge& gauge : shown_->Gauges()) {
        // The page lists the panel's key events once, not under each gauge.
        state.Shown.Gauges.push_back(PlacedGaugeEntryOf(gauge, std::nullopt, true));
        // Running is asked before Host is dereferenced, as a boxed gauge may have none.
        if (gauge.Running()) AppendMouseBoxes(state.MouseBoxes, *gauge.Host, gauge.Place, gauge.Placement.Key);
    }
    for (const std::string& problem : shown_->Problems())
        state.Problems.push_back(problem);
    return state;
}

Json PanelBench::Click(int x, int y, Refusal&)
{
    const std::lock_guard lock(mutex_);
    // Marks where the event list ends, so that the answer holds only what the click and its frame
    // added: with 5 events before and 7 after, it holds two.
    const uint64_t before = record_.EventCount();
    const WindowClick hit = shown_->Click(x, y);
    Take();
    // As the simulator does: the click, then a frame that shows what it did.
    FrameLocked();
    // Looked up after the frame, so a gauge that stopped during it is answered with its Problem. A
    // negative index means nothing was hit; record 0 is told to the page as 1.
    const PlacedGauge* gauge = hit.Gauge < 0 ? nullptr : &shown_->Gauges()[static_cast<std::size_t>(hit.Gauge)];
    return PanelClickAnswer{.Gauge = gauge ? std::optional(gauge->Placement.Key) : std::nullopt,
                            .Record = hit.Record < 0 ? std::nullopt : std::optional(hit.Record + 1),
                            .KeyEvents = record_.Events(before),
                            .Problem = gauge && !gauge->Running() ? std::optional(gauge->Problem) : std::nullopt};
}

Json PanelBench::Set(uint32_t id, double value, Refusal&)
{
    const std::lock_guard lock(mutex_);
    (*variables_)[id] = std::bit_cast<uint64_t>(value);
    record_.Note(id);
    return SetAnswer{id, value};
}

Json PanelBench::ShowWindow(int number, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    std::string error;
    if (!ShowLocked(number, error)) {
        refusal = {404, error};
        return {};
    }
    return WindowAnswer{number};
}

void PanelBench::EnableEditing(PanelEditor editor)
{
    const std::lock_guard lock(mutex_);
    // Editor and catalogue are made together; the editing calls take an empty editor_ as the sign
    // to refuse.
    editor_.emplace(std::move(editor));
    catalog_.emplace(gaugesFolder_);
    editing_ = true;
}

void PanelBench::RebuildLocked(int window)
{
    // The number is copied now because the host it comes from may be destroyed below.
    const int shown = shown_->Window().Number;
    PanelConfig edited = editor_->Config();
    // The path in use is carried over, whatever path the editor's config holds.
    edited.Path = config_.Path;
    config_ = std::move(edited);
    // From here until ShowLocked sets it again, shown_ may point at a destroyed host, so nothing
    // in between may use it. Windows that are not erased keep their running gauges.
    if (window < 0) {
        windows_.clear();
    } else {
        windows_.erase(window);
    }
    std::string error;
    // An edit adds, moves and removes gauges, never windows: the shown one is still there.
    if (!ShowLocked(shown, error)) std::cerr << "gaugehost: " << error << '\n';
}

Json PanelBench::Edit(const EditCall& call, Refusal& refusal)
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
    // Returning here keeps a refused edit out of the journal and leaves the running gauges alone.
    if (answer.Status != EditStatus::Done) {
        refusal = {HttpStatusOf(answer.Status), answer.Message};
        return {};
    }
    Journal(call);
    // Loading gauges again loses their state, so it is done only when the text really differs from
    // before.
    if (editor_->Bytes() != before) RebuildLocked(call.Window);
    return EditAnswerDocument{.Edit = call.Action,
                              .Gauge = UnlessEmpty(answer.Gauge),
                              .Message = answer.Message,
                              .Unsaved = editor_->Changed(),
                              .CanUndo = editor_->CanUndo(),
                              .CanRedo = editor_->CanRedo()};
}

std::string PanelBench::PanelText(Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (!editor_) {
        refusal = NotEditing();
        return {};
    }
    return PanelTextAsUtf8(editor_->Bytes());
}

bool PanelBench::UnsavedEdits()
{
    const std::lock_guard lock(mutex_);
    return editor_ && editor_->Changed();
}

// Expects an edit that was done. An ordinary one is stored with its action and request body,
// enough to make it again on another text.
void PanelBench::Journal(const EditCall& call)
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

void PanelBench::SetAside(nlohmann::json edits)
{
    const std::lock_guard lock(mutex_);
    // Anything but an array becomes an empty one, so the counting and the loops over aside_ can
    // rely on the type.
    aside_ = edits.is_array() ? std::move(edits) : nlohmann::json::array();
}

// An empty array means there is nothing to keep, while null means the unsaved edits cannot be
// listed; callers must tell the two apart.
std::optional<nlohmann::json> PanelBench::EditsToKeep()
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

void PanelBench::OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving)
{
    const std::lock_guard lock(mutex_);
    saving_ = std::move(saving);
}

Json PanelBench::Aside(bool apply, Refusal& refusal)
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
            // A kept edit passes the same check as one from a request. The reason for an invalid
            // one is put into an answer, so both kinds of failure are reported alike.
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
        // With three edits of which one fails, this reads "2 of 3 edits kept aside applied; not
        // applied: ..." and the reason.
        message = std::to_string(applied) + " of " + std::to_string(count) + " edits kept aside applied" + notApplied;
        // One rebuild after the loop, of every window, since the edits may have touched several.
        RebuildLocked(-1);
    } else {
        message = std::to_string(count) + " edits kept aside discarded";
    }
    // Emptied on both paths, so an edit that could not be applied is not offered a second time.
    aside_ = nlohmann::json::array();
    return EditAnswerDocument{.Edit = "aside",
                              .Gauge = std::nullopt,
                              .Message = message,
                              .Unsaved = editor_->Changed(),
                              .CanUndo = editor_->CanUndo(),
                              .CanRedo = editor_->CanRedo()};
}

} // namespace bench
