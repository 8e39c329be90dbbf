/*
 * Makes the kept edits on an editor or drops them, and words what the user is told. ApplyTo offers
 * the edits in the order kept, records those that took in the journal and gathers the refusals
 * into its message. ApplyTo and Discard both empty the list, so a second call reports 0 edits. The
 * notices are built only from a name or path and a count.
 */
#include "host/workbench/edits_aside.h"

#include <filesystem>

#include "host/text/module_text.h"
#include "host/text/path_text.h"
#include "host/workbench/edit_requests.h"
#include "host/workbench/recovery_file.h"

namespace gaugehost {
namespace {

std::string OfWindow(int window) { return " of window " + std::to_string(window); }

// "place gauge03 of window 0", "add selvane!selvane of window 1", or "batch of 3 edits".
std::string Described(const EditRequest& edit)
{
    const std::string name(NameOf(ActionOf(edit)));
    if (const auto* batch = std::get_if<BatchRequest>(&edit))
        return name + " of " + std::to_string(batch->Edits.size()) + " edits";
    if (const auto* place = std::get_if<PlaceRequest>(&edit))
        return name + " " + ShownFileText(place->Gauge) + OfWindow(place->Window);
    if (const auto* add = std::get_if<AddRequest>(&edit))
        return name + " " + ShownFileText(add->Name) + OfWindow(add->Window);
    if (const auto* remove = std::get_if<RemoveRequest>(&edit))
        return name + " " + ShownFileText(remove->Gauge) + OfWindow(remove->Window);
    if (const auto* window = std::get_if<AddWindowRequest>(&edit))
        return window->File.empty() ? name : name + " over " + ShownFileText(window->File);
    // A negative number stands for an edit that names no window, which is then shown by its action
    // alone.
    const int window = WindowOf(edit);
    return window < 0 ? name : name + OfWindow(window);
}

} // namespace

std::string EditsAside::ApplyTo(PanelEditor& editor, EditJournal& journal)
{
    std::size_t applied = 0;
    std::string notApplied;
    // The order matters: a later edit may place a gauge that an earlier one added. A refused edit
    // does not stop those after it.
    for (const EditRequest& edit : edits_) {
        const EditOutcome made = editor.Make(edit);
        if (made) {
            // Only edits the editor accepted are recorded, so the journal's unsaved edits match
            // what the editor holds.
            journal.Took(edit);
            ++applied;
        } else {
            notApplied += "; not applied: " + Described(edit) + ": " + made.Refused().Reason;
        }
    }
    // Built before the list is emptied, as it gives the list's size: "2 of 3 edits kept aside
    // applied", then each refusal.
    const std::string message =
        std::to_string(applied) + " of " + std::to_string(edits_.size()) + " edits kept aside applied" + notApplied;
    edits_.clear();
    return message;
}

std::string EditsAside::Discard()
{
    const std::string message = std::to_string(edits_.size()) + " edits kept aside discarded";
    edits_.clear();
    return message;
}

namespace {

std::string EditsCounted(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " unsaved edit" : " unsaved edits");
}

std::string FileNameOf(const std::string& path) { return TextOf(PathOf(path).filename()); }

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

std::string LoadedAgainNotice(const std::string& changed, std::optional<std::size_t> aside)
{
    // Null and 0 differ: null means there were edits that could not be listed, 0 that there were
    // none to lose, so the plain notice will do.
    if (!aside) {
        return LoadedAgainNotice(changed) +
               "; your unsaved edits could not be kept, since an undo went back past the last save";
    }
    if (*aside == 0) return LoadedAgainNotice(changed);
    return changed + " changed on disk; your " + std::to_string(*aside) +
           (*aside == 1 ? " unsaved edit is" : " unsaved edits are") +
           " kept aside: apply them to the file as it is now, or discard them";
}

} // namespace gaugehost
