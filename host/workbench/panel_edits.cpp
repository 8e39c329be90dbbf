#include "host/workbench/panel_edits.h"

#include <iostream>

#include "host/text/module_text.h"
#include "host/workbench/edit_requests.h"

namespace gaugehost {
PanelEdits::PanelEdits(PanelEditor editor, std::string gaugesFolder)
    : editor_(std::move(editor)), catalog_(std::move(gaugesFolder)), bitmaps_(editor_.Folder())
{
}

EditAnswerDocument PanelEdits::AnswerLocked(std::string edit, const EditAnswer& answer)
{
    // Every edit made counts, one that left the panel as it was too, so that
    // each answer names a revision of its own.
    ++revision_;
    lastEdit_ = edit;
    const EditHistory history = HistoryLocked();
    return {.Edit = std::move(edit),
            .Gauge = UnlessEmpty(answer.Gauge),
            .Added = answer.Added,
            .Window = answer.Window,
            .Message = answer.Message,
            .Unsaved = history.Unsaved,
            .CanUndo = history.CanUndo,
            .CanRedo = history.CanRedo,
            .Revision = history.Revision,
            .Load = 0}; // which load this process is, the route answering it knows
}

EditHistory PanelEdits::HistoryLocked() const
{
    return {.Unsaved = editor_.Changed(),
            .CanUndo = editor_.CanUndo(),
            .CanRedo = editor_.CanRedo(),
            .Revision = revision_,
            .LastEdit = lastEdit_};
}

Outcome<EditMade> PanelEdits::Edit(const EditRequest& edit)
{
    const std::lock_guard lock(mutex_);
    const std::string before = editor_.Bytes();
    const EditAction action = ActionOf(edit);
    // So that whoever watches the file takes the save for no change made elsewhere.
    if (action == EditAction::Save && saving_) saving_(editor_.Path(), before);
    const EditOutcome outcome = editor_.Make(edit);
    if (!outcome) return outcome.Refused();
    const EditAnswer& answer = *outcome;
    const bool changed = editor_.Bytes() != before;
    // An edit that left the panel as it was made no undo step, so the
    // journal keeps none either, or an undo would take the wrong one back.
    if (changed || !IsChange(action)) journal_.Took(edit);
    RecoverLocked();
    EditMade made{.Answer = AnswerLocked(std::string(NameOf(action)), answer), .Changed = {}, .Window = -1};
    if (changed) {
        made.Changed = editor_.Config();
        // A window an edit adds is the one whose gauges it changes.
        made.Window = answer.Window.value_or(WindowOf(edit));
    }
    return made;
}

std::string PanelEdits::PanelText()
{
    const std::lock_guard lock(mutex_);
    return PanelTextAsUtf8(editor_.Bytes());
}

std::string PanelEdits::AddProblem(const AddRequest& request)
{
    const std::lock_guard lock(mutex_);
    return editor_.AddProblem(request);
}

bool PanelEdits::Unsaved()
{
    const std::lock_guard lock(mutex_);
    return editor_.Changed();
}

Outcome<EditMade> PanelEdits::Aside(bool apply)
{
    const std::lock_guard lock(mutex_);
    if (aside_.Count() == 0) return NoEditsAside();
    const std::string message = apply ? aside_.ApplyTo(editor_, journal_) : aside_.Discard();
    RecoverLocked();
    return EditMade{.Answer = AnswerLocked("aside", {.Message = message, .Gauge = "", .Added = {}, .Window = {}}),
                    .Changed = apply ? std::optional(editor_.Config()) : std::nullopt,
                    .Window = -1};
}

std::size_t PanelEdits::AsideCount()
{
    const std::lock_guard lock(mutex_);
    return aside_.Count();
}

EditHistory PanelEdits::History()
{
    const std::lock_guard lock(mutex_);
    return HistoryLocked();
}

void PanelEdits::SetAside(std::vector<EditRequest> edits)
{
    const std::lock_guard lock(mutex_);
    aside_.Keep(std::move(edits));
    RecoverLocked();
}

std::optional<std::vector<EditRequest>> PanelEdits::EditsToKeep()
{
    const std::lock_guard lock(mutex_);
    return EditsToKeepLocked();
}

std::optional<std::vector<EditRequest>> PanelEdits::EditsToKeepLocked() const
{
    std::vector<EditRequest> edits = aside_.Edits();
    if (!editor_.Changed()) return edits;
    std::optional<std::vector<EditRequest>> unsaved = journal_.Unsaved();
    if (!unsaved) return std::nullopt;
    edits.insert(edits.end(), unsaved->begin(), unsaved->end());
    return edits;
}

void PanelEdits::KeepForRecovery(RecoveryFile recovery)
{
    const std::lock_guard lock(mutex_);
    recovery_ = std::move(recovery);
    RecoverLocked();
}

std::optional<std::size_t> PanelEdits::EditsRecovered()
{
    const std::lock_guard lock(mutex_);
    return recovered_;
}

void PanelEdits::RecoverLocked()
{
    if (!recovery_) return;
    const std::optional<std::vector<EditRequest>> edits = EditsToKeepLocked();
    // No list of edits on the saved text makes the panel as it is now; a
    // stale list would make something else, so none is kept.
    std::string problem = recovery_->Keep(edits.value_or(std::vector<EditRequest>{}));
    if (!edits && problem.empty()) {
        problem = "the unsaved edits of " + ShownFileText(editor_.Path()) +
                  " can no longer be kept for recovery: an undo went back past the last save; save to keep them";
    }
    recovered_ = problem.empty() ? std::optional(edits->size()) : std::nullopt;
    if (!problem.empty() && problem != recoveryProblem_) std::cerr << "gaugehost: " << problem << '\n';
    recoveryProblem_ = problem;
}

void PanelEdits::OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving)
{
    const std::lock_guard lock(mutex_);
    saving_ = std::move(saving);
}

} // namespace gaugehost
