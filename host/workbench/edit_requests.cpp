#include "host/workbench/edit_requests.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <variant>
#include <vector>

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

// Absent or null: none; a whole number: that.
std::optional<std::optional<int>> OptionalWholeField(const nlohmann::json& body, const char* name)
{
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) return std::optional<int>{};
    const std::optional<long long> value = WholeField(body, name, -IntLimit, IntLimit);
    if (!value) return std::nullopt;
    return std::optional<int>(static_cast<int>(*value));
}

// Absent: none given (a place leaves the line's own); null or "": none
// (a place takes it out); text: that.
std::optional<std::optional<std::string>> ParameterField(const nlohmann::json& body)
{
    const auto found = body.find("parameter");
    if (found == body.end()) return std::optional<std::string>{};
    if (found->is_null()) return std::optional<std::string>("");
    const std::optional<std::string> text = TextField(body, "parameter");
    if (!text) return std::nullopt;
    return text;
}

std::optional<PlaceRequest> PlaceOf(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<Position> at = PositionFields(body);
    const std::optional<std::string> gauge = TextField(body, "gauge");
    const std::optional<SizeEdit> width = SizeField(body, "width");
    const std::optional<SizeEdit> height = SizeField(body, "height");
    const std::optional<std::optional<std::string>> parameter = ParameterField(body);
    if (!at || !gauge || !width || !height || !parameter) {
        invalid = "a place needs window (a whole number from 0 to 99), gauge (its key, \"gauge01\"), whole numbers "
                  "x and y, and, if given, width and height as whole numbers or null and parameter as text or null";
        return std::nullopt;
    }
    return PlaceRequest{.Window = at->Window,
                        .Gauge = *gauge,
                        .X = at->X,
                        .Y = at->Y,
                        .Width = *width,
                        .Height = *height,
                        .Parameter = *parameter};
}

std::optional<AddRequest> AddOf(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<Position> at = PositionFields(body);
    const std::optional<std::string> name = TextField(body, "name");
    const std::optional<std::optional<int>> width = OptionalWholeField(body, "width");
    const std::optional<std::optional<int>> height = OptionalWholeField(body, "height");
    const std::optional<std::optional<std::string>> parameter = ParameterField(body);
    if (!at || !name || !width || !height || !parameter) {
        invalid = "an add needs window (a whole number from 0 to 99), name (\"MODULE!GAUGE\") and whole numbers x "
                  "and y, and, if given, width and height as whole numbers and parameter as text";
        return std::nullopt;
    }
    return AddRequest{.Window = at->Window,
                      .Name = *name,
                      .X = at->X,
                      .Y = at->Y,
                      .Width = *width,
                      .Height = *height,
                      .Parameter = parameter->value_or("")};
}

std::optional<RemoveRequest> RemoveOf(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<int> window = WindowField(body);
    const std::optional<std::string> gauge = TextField(body, "gauge");
    if (!window || !gauge) {
        invalid = "a remove needs window (a whole number from 0 to 99) and gauge (its key, \"gauge01\")";
        return std::nullopt;
    }
    return RemoveRequest{.Window = *window, .Gauge = *gauge};
}

// The edits a batch may hold, each read as its own request is.
struct GaugeEditReader {
    EditAction Action;
    std::optional<GaugeEdit> (*Read)(const nlohmann::json& body, std::string& invalid);
};

template <class Request, std::optional<Request> (*Reader)(const nlohmann::json&, std::string&)>
std::optional<GaugeEdit> AsGaugeEdit(const nlohmann::json& body, std::string& invalid)
{
    std::optional<Request> request = Reader(body, invalid);
    if (!request) return std::nullopt;
    return GaugeEdit(std::move(*request));
}

constexpr GaugeEditReader GaugeEditReaders[] = {
    {EditAction::Place, AsGaugeEdit<PlaceRequest, PlaceOf>},
    {EditAction::Add, AsGaugeEdit<AddRequest, AddOf>},
    {EditAction::Remove, AsGaugeEdit<RemoveRequest, RemoveOf>},
};

int WindowOf(const GaugeEdit& edit)
{
    return std::visit([](const auto& request) { return request.Window; }, edit);
}

const GaugeEditReader* ReaderNamed(std::string_view name)
{
    const auto reader = std::ranges::find_if(
        GaugeEditReaders, [name](const GaugeEditReader& each) { return NameOf(each.Action) == name; });
    return reader == std::end(GaugeEditReaders) ? nullptr : reader;
}

std::optional<EditCall> GaugeEditCall(EditAction action, const nlohmann::json& body, std::string& invalid)
{
    std::optional<GaugeEdit> edit = ReaderNamed(NameOf(action))->Read(body, invalid);
    if (!edit) return std::nullopt;
    return EditCall{.Action = action,
                    .Window = WindowOf(*edit),
                    .Apply = [made = std::move(*edit)](PanelEditor& editor) { return editor.Make(made); },
                    .Body = body};
}

std::optional<EditCall> Batch(const nlohmann::json& body, std::string& invalid)
{
    const auto edits = body.find("edits");
    if (edits == body.end() || !edits->is_array() || edits->empty()) {
        invalid = "a batch needs edits, a list of one or more place, add and remove edits, each named by its edit";
        return std::nullopt;
    }
    std::vector<GaugeEdit> requests;
    for (const nlohmann::json& edit : *edits) {
        const std::string where = "edit " + std::to_string(requests.size() + 1) + " of the batch: ";
        const std::string name = edit.is_object() ? TextField(edit, "edit").value_or("") : "";
        const GaugeEditReader* reader = edit.is_object() ? ReaderNamed(name) : nullptr;
        if (reader == nullptr) {
            invalid = where + "\"" + name + "\" is no edit a batch holds: place, add or remove";
            return std::nullopt;
        }
        std::optional<GaugeEdit> request = reader->Read(edit, invalid);
        if (!request) {
            invalid.insert(0, where);
            return std::nullopt;
        }
        requests.push_back(std::move(*request));
    }
    // The window a batch changes, to load again alone; -1 when it changes several.
    int window = WindowOf(requests.front());
    for (const GaugeEdit& request : requests) {
        if (WindowOf(request) != window) window = -1;
    }
    return EditCall{.Action = EditAction::Batch,
                    .Window = window,
                    .Apply = [requests](PanelEditor& editor) { return editor.Batch(requests); },
                    .Body = body};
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
    case EditAction::Place:
    case EditAction::Add:
    case EditAction::Remove: return GaugeEditCall(action, body, invalid);
    case EditAction::Batch: return Batch(body, invalid);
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
