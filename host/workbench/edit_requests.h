// The API's edits of a panel.cfg as JSON, both ways: read once where a
// request arrives, into the editor's typed request, and written again for
// whatever keeps an edit beyond its request (the hand-over of unsaved edits
// to the next process). Nothing after the route reads an edit by its keys.
#pragma once

#include <iterator>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "host/panel_edit/panel_editor.h"
#include "host/text/outcome.h"
#include "host/workbench/edit_action.h"

namespace gaugehost {

// EditRequest holds its edits in the order of EditAction, so that a request
// is its action's by its index.
static_assert(std::variant_size_v<EditRequest> == std::size(EditActionNames));
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(EditAction::Batch), EditRequest>, BatchRequest>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(EditAction::SetWindow), EditRequest>,
                             WindowSettingsRequest>);
static_assert(
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(EditAction::Save), EditRequest>, SaveRequest>);

constexpr EditAction ActionOf(const EditRequest& edit) { return static_cast<EditAction>(edit.index()); }

// The edit `action` a route's body asks for; refused (400) when a field is
// missing, of another type, or of a name the edit does not take.
Outcome<EditRequest> EditRequestOf(EditAction action, const nlohmann::json& body);
// A window as add_window and a new panel take it.
Outcome<AddWindowRequest> AddWindowRequestOf(const nlohmann::json& body);
// An edit in the form to_json writes it: its fields with "edit" naming its
// action; refused for an action of no such name too.
Outcome<EditRequest> NamedEditRequest(const nlohmann::json& edit);

void to_json(nlohmann::json& json, const EditRequest& edit);
// As NamedEditRequest, throwing its refusal's reason as a JSON error.
void from_json(const nlohmann::json& json, EditRequest& edit);

} // namespace gaugehost
