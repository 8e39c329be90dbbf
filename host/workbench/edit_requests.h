// The API's edits of a panel.cfg, read from their JSON bodies: what each
// does to the editor, or why the body asks for nothing it can do.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/workbench/workbench_view.h"

namespace gaugehost {

// The edit routes' actions, as they follow /api/panel/.
inline constexpr const char* EditActions[] = {"place", "add", "remove", "undo", "redo", "save"};

// Null with `invalid` when a field is missing or of the wrong type.
std::optional<EditCall> EditCallOf(const std::string& action, const nlohmann::json& body, std::string& invalid);

} // namespace gaugehost
