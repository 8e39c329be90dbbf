#include "host/workbench/panel_edits.h"

#include <iostream>

#include "host/report/workbench_documents.h"
#include "host/text/module_text.h"
#include "host/workbench/panel_workbench.h"

namespace gaugehost {
namespace {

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

Refusal RefusalOf(const EditAnswer& answer) { return {HttpStatusOf(answer.Status), answer.Message}; }

PanelEdits::PanelEdits(PanelWorkbench& workbench, PanelEditor editor, std::string gaugesFolder)
    : workbench_(workbench), editor_(std::move(editor)), catalog_(std::move(gaugesFolder)), bitmaps_(editor_.Folder())
{
    workbench_.ShowEditing(aside_.Count());
}

nlohmann::ordered_json PanelEdits::AnswerLocked(std::string edit, const EditAnswer& answer) const
{
    return EditAnswerDocument{.Edit = std::move(edit),
                              .Gauge = UnlessEmpty(answer.Gauge),
                              .Added = answer.Added,
                              .Window = answer.Window,
                              .Message = answer.Message,
                              .Unsaved = editor_.Changed(),
                              .CanUndo = editor_.CanUndo(),
                              .CanRedo = editor_.CanRedo()};
}

nlohmann::ordered_json PanelEdits::Edit(const EditCall& call, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    const std::string before = editor_.Bytes();
    // So that whoever watches the file takes the save for no change made elsewhere.
    if (call.Action == EditAction::Save && saving_) saving_(editor_.Path(), before);
    const EditAnswer answer = call.Apply(editor_);
    if (answer.Status != EditStatus::Done) {
        refusal = RefusalOf(answer);
        return {};
    }
    const bool changed = editor_.Bytes() != before;
    // An edit that left the panel as it was made no undo step, so the
    // journal keeps none either, or an undo would take the wrong one back.
    if (changed || !IsChange(call.Action)) journal_.Took(call.Action, call.Body);
    RecoverLocked();
    // A window an edit adds is the one whose gauges it changes.
    if (changed) workbench_.Replace(editor_.Config(), answer.Window.value_or(call.Window));
    return AnswerLocked(std::string(NameOf(call.Action)), answer);
}

std::string PanelEdits::PanelText()
{
    const std::lock_guard lock(mutex_);
    return PanelTextAsUtf8(editor_.Bytes());
}

bool PanelEdits::Unsaved()
{
    const std::lock_guard lock(mutex_);
    return editor_.Changed();
}

nlohmann::ordered_json PanelEdits::Aside(bool apply, Refusal& refusal)
{
    const std::lock_guard lock(mutex_);
    if (aside_.Count() == 0) {
        refusal = NoEditsAside();
        return {};
    }
    std::string message;
    if (apply) {
        message = aside_.ApplyTo(editor_, journal_);
        workbench_.Replace(editor_.Config(), -1);
    } else {
        message = aside_.Discard();
    }
    RecoverLocked();
    workbench_.ShowEditing(aside_.Count());
    return AnswerLocked("aside",
                        {.Status = EditStatus::Done, .Message = message, .Gauge = "", .Added = {}, .Window = {}});
}

void PanelEdits::SetAside(nlohmann::json edits)
{
    const std::lock_guard lock(mutex_);
    aside_.Keep(std::move(edits));
    workbench_.ShowEditing(aside_.Count());
    RecoverLocked();
}

std::optional<nlohmann::json> PanelEdits::EditsToKeep()
{
    const std::lock_guard lock(mutex_);
    return EditsToKeepLocked();
}

std::optional<nlohmann::json> PanelEdits::EditsToKeepLocked() const
{
    nlohmann::json edits = aside_.Edits();
    if (!editor_.Changed()) return edits;
    const std::optional<nlohmann::json> unsaved = journal_.Unsaved();
    if (!unsaved) return std::nullopt;
    for (const nlohmann::json& edit : *unsaved)
        edits.push_back(edit);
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
    const std::optional<nlohmann::json> edits = EditsToKeepLocked();
    // No list of edits on the saved text makes the panel as it is now; a
    // stale list would make something else, so none is kept.
    std::string problem = recovery_->Keep(edits.value_or(nlohmann::json::array()));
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
