// The edits of a panel.cfg the API takes: one enumerator each, and the one
// name each goes by in a route (/api/panel/NAME), in an edit's answer and in
// the journal of edits kept for the next process.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace gaugehost {

enum class EditAction { Place, Add, Remove, AddWindow, RemoveWindow, SetWindow, Undo, Redo, Save };

struct EditActionName {
    EditAction Action;
    std::string_view Name;
};

// In the order of the enumeration, so that an action finds its name by its value.
inline constexpr EditActionName EditActionNames[] = {
    {EditAction::Place, "place"},
    {EditAction::Add, "add"},
    {EditAction::Remove, "remove"},
    {EditAction::AddWindow, "add_window"},
    {EditAction::RemoveWindow, "remove_window"},
    {EditAction::SetWindow, "set_window"},
    {EditAction::Undo, "undo"},
    {EditAction::Redo, "redo"},
    {EditAction::Save, "save"},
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

constexpr std::optional<EditAction> EditActionNamed(std::string_view name)
{
    for (const EditActionName& entry : EditActionNames) {
        if (entry.Name == name) return entry.Action;
    }
    return std::nullopt;
}

} // namespace gaugehost
