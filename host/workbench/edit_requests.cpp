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

// Absent: left as written; null: taken out; else a value `read` takes,
// which gives null for one of the wrong type.
template <typename T, typename Read>
std::optional<FieldEdit<T>> EditField(const nlohmann::json& body, const char* name, Read read)
{
    const auto found = body.find(name);
    if (found == body.end()) return FieldEdit<T>{};
    if (found->is_null()) return FieldEdit<T>::Removed();
    std::optional<T> value = read(*found);
    if (!value) return std::nullopt;
    return FieldEdit<T>(std::move(*value));
}

std::optional<int> IntOf(const nlohmann::json& value)
{
    const std::optional<long long> number = WholeValue(value, -IntLimit, IntLimit);
    if (!number) return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<std::string> TextOf(const nlohmann::json& value)
{
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

std::optional<bool> TruthOf(const nlohmann::json& value)
{
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

// size_mm: [width] or [width, height].
std::optional<WindowSize> WindowSizeOf(const nlohmann::json& value)
{
    if (!value.is_array() || value.empty() || value.size() > 2) return std::nullopt;
    const std::optional<int> width = IntOf(value[0]);
    const std::optional<int> height = value.size() == 2 ? IntOf(value[1]) : std::nullopt;
    if (!width || (value.size() == 2 && !height)) return std::nullopt;
    return WindowSize{*width, height};
}

// background_color: [r, g, b], each from 0 to 255, as 0x00RRGGBB.
std::optional<uint32_t> ColourOf(const nlohmann::json& value)
{
    if (!value.is_array() || value.size() != 3) return std::nullopt;
    uint32_t colour = 0;
    for (const nlohmann::json& level : value) {
        const std::optional<long long> part = WholeValue(level, 0, 255);
        if (!part) return std::nullopt;
        colour = colour << 8 | static_cast<uint32_t>(*part);
    }
    return colour;
}

std::optional<SizeEdit> SizeField(const nlohmann::json& body, const char* name)
{
    return EditField<int>(body, name, IntOf);
}

std::optional<std::string> TextField(const nlohmann::json& body, const char* name)
{
    const auto found = body.find(name);
    if (found == body.end()) return std::nullopt;
    return TextOf(*found);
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
    const std::optional<int> value = IntOf(*found);
    if (!value) return std::nullopt;
    return value;
}

// Absent: none given (a place leaves the line's own); null or "": none
// (a place takes it out); text: that.
std::optional<std::optional<std::string>> ParameterField(const nlohmann::json& body)
{
    const auto found = body.find("parameter");
    if (found == body.end()) return std::optional<std::string>{};
    if (found->is_null()) return std::optional<std::string>("");
    const std::optional<std::string> text = TextOf(*found);
    if (!text) return std::nullopt;
    return text;
}

// Absent or null: none; text: that.
std::optional<std::optional<std::string>> OptionalTextField(const nlohmann::json& body, const char* name)
{
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) return std::optional<std::string>{};
    const std::optional<std::string> text = TextOf(*found);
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
    const std::optional<std::optional<int>> line = OptionalWholeField(body, "line");
    const std::optional<std::optional<std::string>> newKey = OptionalTextField(body, "new_key");
    if (!at || !gauge || !width || !height || !parameter || !line || !newKey) {
        invalid = "a place needs window (a whole number from 0 to 99), gauge (its key, \"gauge01\"), whole numbers "
                  "x and y, and, if given, width and height as whole numbers or null, parameter as text or null, "
                  "line as a whole number and new_key as text";
        return std::nullopt;
    }
    return PlaceRequest{.Window = at->Window,
                        .Gauge = *gauge,
                        .X = at->X,
                        .Y = at->Y,
                        .Width = *width,
                        .Height = *height,
                        .Parameter = *parameter,
                        .Line = *line,
                        .NewKey = *newKey};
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
    const std::optional<std::optional<int>> line = OptionalWholeField(body, "line");
    if (!window || !gauge || !line) {
        invalid = "a remove needs window (a whole number from 0 to 99) and gauge (its key, \"gauge01\"), and, if "
                  "given, line as a whole number";
        return std::nullopt;
    }
    return RemoveRequest{.Window = *window, .Gauge = *gauge, .Line = *line};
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

// A field that may be left out, but not given as null.
template <typename T>
bool Absent(const std::optional<FieldEdit<T>>& field)
{
    return field && !field->Given;
}
template <typename T>
bool GivenOrAbsent(const std::optional<FieldEdit<T>>& field)
{
    return field && (!field->Given || field->Value);
}

std::optional<EditCall> AddWindow(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<AddWindowRequest> request = AddWindowRequestOf(body, invalid);
    if (!request) return std::nullopt;
    return EditCall{EditAction::AddWindow, -1,
                    [request = *request](PanelEditor& editor) { return editor.AddWindow(request); }, body};
}

std::optional<EditCall> RemoveWindow(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<int> window = WindowField(body);
    if (!window) {
        invalid = "a remove_window needs window (a whole number from 0 to 99)";
        return std::nullopt;
    }
    const RemoveWindowRequest request{.Window = *window};
    return EditCall{EditAction::RemoveWindow, *window,
                    [request](PanelEditor& editor) { return editor.RemoveWindow(request); }, body};
}

std::optional<EditCall> SetWindow(const nlohmann::json& body, std::string& invalid)
{
    const std::optional<int> window = WindowField(body);
    const auto title = EditField<std::string>(body, "title", TextOf);
    const auto file = EditField<std::string>(body, "file", TextOf);
    const auto size = EditField<WindowSize>(body, "size_mm", WindowSizeOf);
    const auto position = EditField<int>(body, "position", IntOf);
    const auto visible = EditField<bool>(body, "visible", TruthOf);
    const auto ident = EditField<std::string>(body, "ident", TextOf);
    const auto colour = EditField<uint32_t>(body, "background_color", ColourOf);
    if (!window || !title || !file || !size || !position || !visible || !ident || !colour) {
        invalid = "a set_window needs window (a whole number from 0 to 99) and, each if given, or null to take it "
                  "out: title, file and ident as text, size_mm as [width, height] or [width], position as a whole "
                  "number, visible as true or false, background_color as [r, g, b]";
        return std::nullopt;
    }
    const WindowSettingsRequest request{.Window = *window,
                                        .Title = *title,
                                        .File = *file,
                                        .Size = *size,
                                        .Position = *position,
                                        .Visible = *visible,
                                        .Ident = *ident,
                                        .BackgroundColour = *colour};
    return EditCall{EditAction::SetWindow, *window,
                    [request](PanelEditor& editor) { return editor.SetWindow(request); }, body};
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
    case EditAction::AddWindow: return AddWindow(body, invalid);
    case EditAction::RemoveWindow: return RemoveWindow(body, invalid);
    case EditAction::SetWindow: return SetWindow(body, invalid);
    case EditAction::Undo: return EditCall{action, -1, [](PanelEditor& editor) { return editor.Undo(); }, body};
    case EditAction::Redo: return EditCall{action, -1, [](PanelEditor& editor) { return editor.Redo(); }, body};
    case EditAction::Save: return Save(body, invalid);
    }
    return std::nullopt;
}

std::optional<AddWindowRequest> AddWindowRequestOf(const nlohmann::json& body, std::string& invalid)
{
    const auto file = EditField<std::string>(body, "file", TextOf);
    const auto size = EditField<WindowSize>(body, "size_mm", WindowSizeOf);
    const auto colour = EditField<uint32_t>(body, "background_color", ColourOf);
    const auto title = EditField<std::string>(body, "title", TextOf);
    if (!GivenOrAbsent(file) || !GivenOrAbsent(size) || !GivenOrAbsent(colour) || !GivenOrAbsent(title) ||
        (Absent(file) && Absent(size))) {
        invalid = "a new window needs file (a bitmap of the panel's folder, by its name) or size_mm ([width, "
                  "height]), and, if given, background_color ([r, g, b], each from 0 to 255) and title, as text";
        return std::nullopt;
    }
    return AddWindowRequest{.File = file->Value.value_or(""),
                            .Size = size->Value,
                            .BackgroundColour = colour->Value,
                            .Title = title->Value.value_or("")};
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
