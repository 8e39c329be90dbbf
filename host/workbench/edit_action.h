// The edits of a panel.cfg the API takes: one enumerator each, and the one
// name each goes by in a route (/api/panel/NAME), in an edit's answer and in
// the journal of edits kept for the next process.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace gaugehost {

// A batch is several places, adds and removes as one edit: one undo, one
// journal entry, all made or none.
enum class EditAction { Place, Add, Remove, Batch, AddWindow, RemoveWindow, SetWindow, Undo, Redo, Save };

struct EditActionName {
    EditAction Action;
    std::string_view Name;
    // It changes the panel's lines itself, as undo, redo and save, which
    // step through the changes or keep them, do not.
    bool IsChange;
};

// In the order of the enumeration, so that an action finds its name by its value.
inline constexpr EditActionName EditActionNames[] = {
    {EditAction::Place, "place", true},          {EditAction::Add, "add", true},
    {EditAction::Remove, "remove", true},        {EditAction::Batch, "batch", true},
    {EditAction::AddWindow, "add_window", true}, {EditAction::RemoveWindow, "remove_window", true},
    {EditAction::SetWindow, "set_window", true}, {EditAction::Undo, "undo", false},
    {EditAction::Redo, "redo", false},           {EditAction::Save, "save", false},
};

consteval bool InEnumerationOrder()
{
    for (std::size_t index = 0; index < std::size(EditActionNames); ++index) {
        if (static_cast<std::size_t>(EditActionNames[index].Action) != index) return false;
    }
    return true;
}
static_assert(InEnumerationOrder(), "every edit action has its name, in the enumeration's order");

constexpr std::string_view NameOf(EditAction action) { return EditActionNames[static_cast<std::size_t>(action)].Name; }

constexpr bool IsChange(EditAction action) { return EditActionNames[static_cast<std::size_t>(action)].IsChange; }

constexpr std::optional<EditAction> EditActionNamed(std::string_view name)
{
    for (const EditActionName& entry : EditActionNames) {
        if (entry.Name == name) return entry.Action;
    }
    return std::nullopt;
}

} // namespace gaugehost
