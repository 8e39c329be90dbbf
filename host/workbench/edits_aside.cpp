#include "host/workbench/edits_aside.h"

#include "host/workbench/edit_requests.h"

namespace gaugehost {
namespace {

// "place gauge03 of window 0", or "batch of 3 edits".
std::string Described(const nlohmann::json& edit)
{
    const std::string name = edit.value("edit", "");
    if (const auto edits = edit.find("edits"); edits != edit.end() && edits->is_array())
        return name + " of " + std::to_string(edits->size()) + " edits";
    return name + " " + edit.value("gauge", edit.value("name", "")) + " of window " +
           std::to_string(edit.value("window", 0));
}

} // namespace

void EditsAside::Keep(nlohmann::json edits) { edits_ = edits.is_array() ? std::move(edits) : nlohmann::json::array(); }

std::string EditsAside::ApplyTo(PanelEditor& editor, EditJournal& journal)
{
    std::size_t applied = 0;
    std::string notApplied;
    for (const nlohmann::json& edit : edits_) {
        std::string invalid;
        const std::optional<EditCall> call = JournalledEditCall(edit, invalid);
        const EditAnswer answer =
            call
                ? call->Apply(editor)
                : EditAnswer{.Status = EditStatus::Refused, .Message = invalid, .Gauge = "", .Added = {}, .Window = {}};
        if (answer.Status == EditStatus::Done) {
            journal.Took(call->Action, call->Body);
            ++applied;
        } else {
            notApplied += "; not applied: " + Described(edit) + ": " + answer.Message;
        }
    }
    const std::string message =
        std::to_string(applied) + " of " + std::to_string(edits_.size()) + " edits kept aside applied" + notApplied;
    edits_ = nlohmann::json::array();
    return message;
}

std::string EditsAside::Discard()
{
    const std::string message = std::to_string(edits_.size()) + " edits kept aside discarded";
    edits_ = nlohmann::json::array();
    return message;
}

std::string LoadedAgainNotice(const std::string& changed) { return changed + " changed on disk; loaded again"; }

std::string LoadedAgainNotice(const std::string& changed, const std::optional<nlohmann::json>& aside)
{
    if (!aside) {
        return LoadedAgainNotice(changed) +
               "; your unsaved edits could not be kept, since an undo went back past the last save";
    }
    if (aside->empty()) return LoadedAgainNotice(changed);
    return changed + " changed on disk; your " + std::to_string(aside->size()) +
           (aside->size() == 1 ? " unsaved edit is" : " unsaved edits are") +
           " kept aside: apply them to the file as it is now, or discard them";
}

} // namespace gaugehost
