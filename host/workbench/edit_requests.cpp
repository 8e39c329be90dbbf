#include "host/workbench/edit_requests.h"

#include <limits>

#include "host/workbench/json_fields.h"

namespace gaugehost {
namespace {

constexpr long long IntLimit = std::numeric_limits<int>::max();

// Absent: left as written; null: taken out; a whole number: set.
std::optional<SizeEdit> SizeField(const nlohmann::json& body, const char* name)
{
    const auto found = body.find(name);
    if (found == body.end()) return SizeEdit{};
    if (found->is_null()) return SizeEdit::Removed();
    const std::optional<long long> value = WholeField(body, name, -IntLimit, IntLimit);
    if (!value) return std::nullopt;
    return SizeEdit(static_cast<int>(*value));
}

std::optional<std::string> TextField(const nlohmann::json& body, const char* name)
{
    const auto found = body.find(name);
    if (found == body.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

struct Position {
    int Window = 0;
    int X = 0;
    int Y = 0;
};

std::optional<int> WindowField(const nlohmann::json& body)
{
    const std::optional<long long> window = WholeField(body, "window", 0, 99);
    if (!window) return std::nullopt;
    return static_cast<int>(*window);
}

std::optional<Position> PositionFields(const nlohmann::json& body)
{
    const std::optional<int> window = WindowField(body);
    const std::optional<long long> x = WholeField(body, "x", -IntLimit, IntLimit);
    const std::optional<long long> y = WholeField(body, "y", -IntLimit, IntLimit);
    if (!window || !x || !y) return std::nullopt;
    return Position{*window, static_cast<int>(*x), static_cast<int>(*y)};
}

std::optional<EditCall> Place(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<Position> at = PositionFields(body);
    const std::optional<std::string> gauge = TextField(body, "gauge");
    const std::optional<SizeEdit> width = SizeField(body, "width");
    const std::optional<SizeEdit> height = SizeField(body, "height");
    if (!at || !gauge || !width || !height) {
        invalid = "a place needs window (a whole number from 0 to 99), gauge (its key, \"gauge01\"), whole numbers "
                  "x and y, and, if given, width and height as whole numbers or null";
        return std::nullopt;
    }
    const PlaceRequest request{
        .Window = at->Window, .Gauge = *gauge, .X = at->X, .Y = at->Y, .Width = *width, .Height = *height};
    return EditCall{EditAction::Place, at->Window, [request](PanelEditor& editor) { return editor.Place(request); },
                    body};
}

std::optional<EditCall> Add(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<Position> at = PositionFields(body);
    const std::optional<std::string> name = TextField(body, "name");
    if (!at || !name) {
        invalid = "an add needs window (a whole number from 0 to 99), name (\"MODULE!GAUGE\") and whole numbers x "
                  "and y";
        return std::nullopt;
    }
    const AddRequest request{.Window = at->Window, .Name = *name, .X = at->X, .Y = at->Y};
    return EditCall{EditAction::Add, at->Window, [request](PanelEditor& editor) { return editor.Add(request); }, body};
}

std::optional<EditCall> Remove(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<int> window = WindowField(body);
    const std::optional<std::string> gauge = TextField(body, "gauge");
    if (!window || !gauge) {
        invalid = "a remove needs window (a whole number from 0 to 99) and gauge (its key, \"gauge01\")";
        return std::nullopt;
    }
    const RemoveRequest request{.Window = *window, .Gauge = *gauge};
    return EditCall{EditAction::Remove, *window, [request](PanelEditor& editor) { return editor.Remove(request); },
                    body};
}

std::optional<EditCall> Save(const nlohmann::json& body, std::string& invalid)
{
    const auto overwrite = body.find("overwrite");
    if (overwrite != body.end() && !overwrite->is_boolean()) {
        invalid = "a save's overwrite, if given, is true or false";
        return std::nullopt;
    }
    SaveRequest request;
    request.Overwrite = overwrite != body.end() && overwrite->get<bool>();
    return EditCall{EditAction::Save, -1, [request](PanelEditor& editor) { return editor.Save(request); }, body};
}

} // namespace

std::optional<EditCall> EditCallOf(EditAction action, const nlohmann::json& body, std::string& invalid)
{
    switch (action) {
    case EditAction::Place: return Place(body, invalid);
    case EditAction::Add: return Add(body, invalid);
    case EditAction::Remove: return Remove(body, invalid);
    case EditAction::Undo: return EditCall{action, -1, [](PanelEditor& editor) { return editor.Undo(); }, body};
    case EditAction::Redo: return EditCall{action, -1, [](PanelEditor& editor) { return editor.Redo(); }, body};
    case EditAction::Save: return Save(body, invalid);
    }
    return std::nullopt;
}

std::optional<EditCall> JournalledEditCall(const nlohmann::json& edit, std::string& invalid)
{
    const std::string name = edit.value("edit", "");
    const std::optional<EditAction> action = EditActionNamed(name);
    if (!action) {
        invalid = "no such edit: " + name;
        return std::nullopt;
    }
    return EditCallOf(*action, edit, invalid);
}

} // namespace gaugehost
