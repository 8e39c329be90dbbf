#include "host/workbench/edits_aside.h"

#include <filesystem>

#include "host/text/module_text.h"
#include "host/workbench/edit_requests.h"
#include "host/workbench/recovery_file.h"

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

namespace {

std::string EditsCounted(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " unsaved edit" : " unsaved edits");
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

std::string RecoveredNotice(const std::string& panelPath, std::size_t count)
{
    return "your " + EditsCounted(count) + " of " + ShownFileText(FileNameOf(panelPath)) +
           (count == 1 ? " was" : " were") + " kept from the last serve in " +
           ShownFileText(FileNameOf(RecoveryPathOf(panelPath))) + ": apply them to the file as it is now, or " +
           "discard them";
}

std::string KeptForNextTimeNote(const std::string& panelPath, std::size_t count)
{
    return EditsCounted(count) + " of " + ShownFileText(panelPath) + (count == 1 ? " is" : " are") +
           " kept for next time in " + ShownFileText(RecoveryPathOf(panelPath)) +
           "; serve it again with --edit to apply or discard them";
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
