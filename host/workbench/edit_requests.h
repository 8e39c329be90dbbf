// The API's edits of a panel.cfg, read from their JSON bodies: what each
// does to the editor, or why the body asks for nothing it can do.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/panel_edit/panel_editor.h"
#include "host/workbench/edit_action.h"

namespace gaugehost {

// An edit of the panel.cfg as the API asks for it: what it does to the
// editor, and the window whose gauges it changes (-1: it cannot tell, as an
// undo cannot).
struct EditCall {
    EditAction Action;
    int Window = -1;
    std::function<EditAnswer(PanelEditor&)> Apply;
    nlohmann::json Body; // as asked, so that the edit can be made again on another text
};

// Null with `invalid` when a field is missing or of the wrong type.
std::optional<EditCall> EditCallOf(EditAction action, const nlohmann::json& body, std::string& invalid);
// A window as add_window and a new panel take it.
std::optional<AddWindowRequest> AddWindowRequestOf(const nlohmann::json& body, std::string& invalid);
// An edit as the journal keeps it, its action named by its "edit"; null
// with `invalid` for an action of no such name too.
std::optional<EditCall> JournalledEditCall(const nlohmann::json& edit, std::string& invalid);

} // namespace gaugehost
