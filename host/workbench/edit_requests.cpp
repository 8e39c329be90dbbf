/*
 * Reads a JSON body into one typed EditRequest, and writes an EditRequest back as JSON.
 * EditRequestOf takes the action's row of EditReaders, refuses a key the row does not list, then
 * calls the row's reader, which gives a whole request or a refusal. NamedEditRequest and a batch
 * find the action under "edit" and go the same way, so an edit written by to_json is read under
 * the rules of one just sent. The readers share field helpers that keep absent, null and wrongly
 * typed values apart. Nothing is kept between calls, but the rows must follow the order of
 * EditAction.
 */
#include "host/workbench/edit_requests.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "host/text/module_text.h"
#include "host/workbench/json_fields.h"

namespace gaugehost {
namespace {

// Used on both sides of zero, so the lowest int itself is out of range. It is a long long because
// numbers are compared with it before they are narrowed.
constexpr long long IntLimit = std::numeric_limits<int>::max();

// Absent: left as written; null: taken out; else a value `read` takes,
// which gives null for one of the wrong type.
template <typename T, typename Read>
std::optional<FieldEdit<T>> EditField(const nlohmann::json& body, const char* name, Read read)
{
    // Three results fit in one return value: an empty optional is a value of the wrong type, a
    // FieldEdit not Given is an absent key, and Removed() is a null. Callers test the outer
    // optional alone to refuse a request.
    const auto found = body.find(name);
    if (found == body.end()) return FieldEdit<T>{};
    if (found->is_null()) return FieldEdit<T>::Removed();
    std::optional<T> value = read(*found);
    // A wrong type must not come back as Removed(), or a mistyped value would take the setting out
    // of the file instead of being refused.
    if (!value) return std::nullopt;
    return FieldEdit<T>(std::move(*value));
}

std::optional<int> IntOf(const nlohmann::json& value)
{
    // The range is checked while the number is still a long long, so the cast below cannot change
    // its value.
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
    // An empty height has two causes here, a list of one side and a second side that is no whole
    // number; the next test tells them apart by the list's size. [300] gives width 300 and no
    // height, while [300, "a"] is refused.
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
        // Each level moves the earlier ones up a byte: [255, 128, 0] goes through 0xFF and 0xFF80
        // to 0xFF8000. A level above 255 would spill into its neighbour, hence the range check
        // first.
        colour = colour << 8 | static_cast<uint32_t>(*part);
    }
    return colour;
}

std::optional<SizeEdit> SizeField(const nlohmann::json& body, const char* name)
{
    return EditField<int>(body, name, IntOf);
}

// Absent, null and not text all come back empty, so this suits a field that must be there, or one
// whose lack the caller replaces with "".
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
    // The one place that sets the range of a window number; every reader of an edit that names a
    // window comes through here, directly or by PositionFields.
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
    // The inner type is spelled out because std::nullopt here would make the outer optional empty,
    // which callers take as a refusal.
    if (found == body.end() || found->is_null()) return std::optional<int>{};
    const std::optional<int> value = IntOf(*found);
    if (!value) return std::nullopt;
    // Wrapped once more on return: the outer optional is set, and so is the inner one.
    return value;
}

// Absent: none given (a place leaves the line's own); null or "": none
// (a place takes it out); text: that.
std::optional<std::optional<std::string>> ParameterField(const nlohmann::json& body)
{
    const auto found = body.find("parameter");
    if (found == body.end()) return std::optional<std::string>{};
    // Null becomes empty text rather than an empty inner optional, since a place has to tell "take
    // it out" from "leave it".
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

// The fields an edit takes: any other is refused by its name, so that a
// request is never made as something other than what it spelled out.
std::optional<Refusal> UnknownField(EditAction action, const nlohmann::json& body,
                                    const std::vector<std::string_view>& fields)
{
    // Stops at the first key not in the list, so a body with several unknown keys is refused for
    // one of them.
    for (const auto& [key, value] : body.items()) {
        if (std::ranges::find(fields, key) != fields.end()) continue;
        std::string reason = std::string(NameOf(action)) + " takes no field \"" + ShownFileText(key) + "\"";
        // Adds what would have been accepted: for a remove, ": only window, gauge, line". An edit
        // with no fields, such as an undo, adds nothing here.
        for (std::size_t index = 0; const std::string_view field : fields)
            reason += std::string(index++ == 0 ? ": only " : ", ") + std::string(field);
        return BadRequest(std::move(reason));
    }
    return std::nullopt;
}

Outcome<EditRequest> PlaceOf(const nlohmann::json& body)
{
    const std::optional<Position> at = PositionFields(body);
    const std::optional<std::string> gauge = TextField(body, "gauge");
    const std::optional<SizeEdit> width = SizeField(body, "width");
    const std::optional<SizeEdit> height = SizeField(body, "height");
    const std::optional<std::optional<std::string>> parameter = ParameterField(body);
    const std::optional<std::optional<int>> line = OptionalWholeField(body, "line");
    const std::optional<std::optional<std::string>> newKey = OptionalTextField(body, "new_key");
    // Only the outer optionals are tested. A width left out or null has its outer optional set and
    // passes; a width given as text does not.
    if (!at || !gauge || !width || !height || !parameter || !line || !newKey) {
        return BadRequest("a place needs window (a whole number from 0 to 99), gauge (its key, \"gauge01\"), whole "
                          "numbers x and y, and, if given, width and height as whole numbers or null, parameter "
                          "as text or null, line as a whole number and new_key as text");
    }
    return EditRequest(PlaceRequest{.Window = at->Window,
                                    .Gauge = *gauge,
                                    .X = at->X,
                                    .Y = at->Y,
                                    .Width = *width,
                                    .Height = *height,
                                    .Parameter = *parameter,
                                    .Line = *line,
                                    .NewKey = *newKey});
}

Outcome<EditRequest> AddOf(const nlohmann::json& body)
{
    const std::optional<Position> at = PositionFields(body);
    const std::optional<std::string> name = TextField(body, "name");
    // Null counts as left out here, unlike in a place, where a null width takes the line's width
    // out: a new line has no width to take out.
    const std::optional<std::optional<int>> width = OptionalWholeField(body, "width");
    const std::optional<std::optional<int>> height = OptionalWholeField(body, "height");
    const std::optional<std::optional<std::string>> parameter = ParameterField(body);
    if (!at || !name || !width || !height || !parameter) {
        return BadRequest("an add needs window (a whole number from 0 to 99), name (\"MODULE!GAUGE\") and whole "
                          "numbers x and y, and, if given, width and height as whole numbers and parameter as text");
    }
    // A new line has no parameter of its own to leave, so absent, null and "" all end as empty
    // text.
    return EditRequest(AddRequest{.Window = at->Window,
                                  .Name = *name,
                                  .X = at->X,
                                  .Y = at->Y,
                                  .Width = *width,
                                  .Height = *height,
                                  .Parameter = parameter->value_or("")});
}

Outcome<EditRequest> RemoveOf(const nlohmann::json& body)
{
    const std::optional<int> window = WindowField(body);
    const std::optional<std::string> gauge = TextField(body, "gauge");
    const std::optional<std::optional<int>> line = OptionalWholeField(body, "line");
    if (!window || !gauge || !line) {
        return BadRequest("a remove needs window (a whole number from 0 to 99) and gauge (its key, \"gauge01\"), "
                          "and, if given, line as a whole number");
    }
    return EditRequest(RemoveRequest{.Window = *window, .Gauge = *gauge, .Line = *line});
}

// The body without its "edit", which names the action in an edit's own form.
nlohmann::json Unnamed(const nlohmann::json& edit)
{
    // The edit is const, so a copy loses the key. Left in, "edit" would be refused by
    // UnknownField, as no reader lists it. Erasing by key throws on anything but an object, so
    // callers find the action's name in the edit first.
    nlohmann::json fields = edit;
    fields.erase("edit");
    return fields;
}

// A place, an add or a remove, as the gauge edit a batch holds.
GaugeEdit AsGaugeEdit(EditRequest edit)
{
    // BatchOf has already let through only these three kinds; with another, the std::get at the
    // end would throw.
    if (auto* place = std::get_if<PlaceRequest>(&edit)) return std::move(*place);
    if (auto* add = std::get_if<AddRequest>(&edit)) return std::move(*add);
    return std::get<RemoveRequest>(std::move(edit));
}

Outcome<EditRequest> BatchOf(const nlohmann::json& body)
{
    const auto edits = body.find("edits");
    if (edits == body.end() || !edits->is_array() || edits->empty())
        return BadRequest("a batch needs edits, a list of one or more place, add and remove edits, each named by its "
                          "edit");
    BatchRequest batch;
    for (const nlohmann::json& edit : *edits) {
        // Counted from 1 for the reader of the message. Each earlier edit has been added by now,
        // so the size is this edit's index: the first is "edit 1 of the batch".
        const std::string where = "edit " + std::to_string(batch.Edits.size() + 1) + " of the batch: ";
        const std::string name = edit.is_object() ? TextField(edit, "edit").value_or("") : "";
        const std::optional<EditAction> action = EditActionNamed(name);
        // A batch within a batch is refused here as well, which keeps the call back into
        // EditRequestOf below from going deeper than one level.
        if (!action || (*action != EditAction::Place && *action != EditAction::Add && *action != EditAction::Remove))
            return BadRequest(where + "\"" + ShownFileText(name) + "\" is no edit a batch holds: place, add or remove");
        // Each edit gets the full check of its own action, unknown fields included, just as if it
        // had been sent alone.
        Outcome<EditRequest> request = EditRequestOf(*action, Unnamed(edit));
        // One refused edit refuses the whole batch, so a caller never gets a batch with some of
        // its edits left out.
        if (!request) return BadRequest(where + request.Refused().Reason);
        batch.Edits.push_back(AsGaugeEdit(std::move(*request)));
    }
    return EditRequest(std::move(batch));
}

// A field that may be left out, but not given as null.
template <typename T>
bool Absent(const std::optional<FieldEdit<T>>& field)
{
    // A field of the wrong type is not absent either: its outer optional is empty, which gives
    // false.
    return field && !field->Given;
}
// True for a field left out or given a value, false for null and for a wrong type, so one test
// refuses both.
template <typename T>
bool GivenOrAbsent(const std::optional<FieldEdit<T>>& field)
{
    return field && (!field->Given || field->Value);
}

Outcome<EditRequest> RemoveWindowOf(const nlohmann::json& body)
{
    const std::optional<int> window = WindowField(body);
    if (!window) return BadRequest("a remove_window needs window (a whole number from 0 to 99)");
    return EditRequest(RemoveWindowRequest{.Window = *window});
}

// A body with window alone passes: each other field is then marked as not given. Null passes too,
// as a setting to take out, which a new window does not allow.
Outcome<EditRequest> SetWindowOf(const nlohmann::json& body)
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
        return BadRequest("a set_window needs window (a whole number from 0 to 99) and, each if given, or null to "
                          "take it out: title, file and ident as text, size_mm as [width, height] or [width], "
                          "position as a whole number, visible as true or false, background_color as [r, g, b]");
    }
    return EditRequest(WindowSettingsRequest{.Window = *window,
                                             .Title = *title,
                                             .File = *file,
                                             .Size = *size,
                                             .Position = *position,
                                             .Visible = *visible,
                                             .Ident = *ident,
                                             .BackgroundColour = *colour});
}

Outcome<EditRequest> SaveOf(const nlohmann::json& body)
{
    const auto overwrite = body.find("overwrite");
    // A null overwrite is refused too, since null is not a boolean; only leaving the key out
    // stands for false.
    if (overwrite != body.end() && !overwrite->is_boolean())
        return BadRequest("a save's overwrite, if given, is true or false");
    SaveRequest request;
    // The left side must come first: without the key there is no value to read.
    request.Overwrite = overwrite != body.end() && overwrite->get<bool>();
    return EditRequest(std::move(request));
}

// Each edit's reader, and the fields it takes, in the enumeration's order.
struct EditReader {
    EditAction Action;
    Outcome<EditRequest> (*Read)(const nlohmann::json& body);
    std::vector<std::string_view> Fields;
};

// EditRequestOf finds a row by its position, so a row moved or left out would hand bodies to
// another edit's reader. Fields has to name each key its reader looks up, or that key is refused
// before the reader runs.
const EditReader EditReaders[] = {
    {EditAction::Place, PlaceOf, {"window", "gauge", "x", "y", "width", "height", "parameter", "line", "new_key"}},
    {EditAction::Add, AddOf, {"window", "name", "x", "y", "width", "height", "parameter"}},
    {EditAction::Remove, RemoveOf, {"window", "gauge", "line"}},
    {EditAction::Batch, BatchOf, {"edits"}},
    {EditAction::AddWindow,
     [](const nlohmann::json& body) -> Outcome<EditRequest> {
         // Another Outcome type comes back, as the function also serves callers that want the bare
         // window, so both the refusal and the request are wrapped again.
         Outcome<AddWindowRequest> request = AddWindowRequestOf(body);
         if (!request) return request.Refused();
         return EditRequest(std::move(*request));
     },
     {"file", "size_mm", "background_color", "title"}},
    {EditAction::RemoveWindow, RemoveWindowOf, {"window"}},
    {EditAction::SetWindow,
     SetWindowOf,
     {"window", "title", "file", "size_mm", "position", "visible", "ident", "background_color"}},
    {EditAction::Undo, [](const nlohmann::json&) -> Outcome<EditRequest> { return EditRequest(UndoRequest{}); }, {}},
    {EditAction::Redo, [](const nlohmann::json&) -> Outcome<EditRequest> { return EditRequest(RedoRequest{}); }, {}},
    {EditAction::Save, SaveOf, {"overwrite"}},
};

// size_mm and background_color as a request gives them.
nlohmann::json SizeJson(const WindowSize& size)
{
    // A size without a height is written as one side, [300], which WindowSizeOf reads back as a
    // width alone; a null second side would be refused.
    nlohmann::json sides = nlohmann::json::array({size.Width});
    if (size.Height) sides.push_back(*size.Height);
    return sides;
}

nlohmann::json ColourJson(uint32_t colour)
{
    // Undoes ColourOf: 0xFF8000 gives 255, 128 and 0, in that order.
    return nlohmann::json::array({(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF});
}

// A field as the request gave it: left out when not given, null when taken out.
template <typename T, typename Write>
void PutField(nlohmann::json& json, const char* name, const FieldEdit<T>& field, Write write)
{
    // Leaving the key out and writing null must stay distinct, since EditField reads the first as
    // "leave as written" and the second as "take out".
    if (!field.Given) return;
    json[name] = field.Value ? write(*field.Value) : nlohmann::json(nullptr);
}

// Generic, so that text, whole numbers and booleans go through PutField in the same way as values
// with a writer of their own.
const auto AsIs = [](const auto& value) { return nlohmann::json(value); };

void PutFields(nlohmann::json& json, const PlaceRequest& edit)
{
    // Adds to the object instead of assigning to it, because to_json has already put "edit" there.
    json.update({{"window", edit.Window}, {"gauge", edit.Gauge}, {"x", edit.X}, {"y", edit.Y}});
    PutField(json, "width", edit.Width, AsIs);
    PutField(json, "height", edit.Height, AsIs);
    // An empty text is written as well: it means the parameter is taken out, and ParameterField
    // reads it back so.
    if (edit.Parameter) json["parameter"] = *edit.Parameter;
    if (edit.Line) json["line"] = *edit.Line;
    if (edit.NewKey) json["new_key"] = *edit.NewKey;
}

void PutFields(nlohmann::json& json, const AddRequest& edit)
{
    json.update({{"window", edit.Window}, {"name", edit.Name}, {"x", edit.X}, {"y", edit.Y}});
    if (edit.Width) json["width"] = *edit.Width;
    if (edit.Height) json["height"] = *edit.Height;
    // Unlike in a place, empty text means no parameter here, and AddOf makes an absent key empty
    // text again.
    if (!edit.Parameter.empty()) json["parameter"] = edit.Parameter;
}

void PutFields(nlohmann::json& json, const RemoveRequest& edit)
{
    json.update({{"window", edit.Window}, {"gauge", edit.Gauge}});
    if (edit.Line) json["line"] = *edit.Line;
}

void PutFields(nlohmann::json& json, const BatchRequest& edit)
{
    nlohmann::json edits = nlohmann::json::array();
    // Each edit is wrapped as an EditRequest so that to_json writes it with its "edit" name, by
    // which BatchOf finds the action again.
    for (const GaugeEdit& each : edit.Edits)
        std::visit([&edits](const auto& request) { edits.push_back(EditRequest(request)); }, each);
    json["edits"] = std::move(edits);
}

void PutFields(nlohmann::json& json, const AddWindowRequest& edit)
{
    if (!edit.File.empty()) json["file"] = edit.File;
    if (edit.Size) json["size_mm"] = SizeJson(*edit.Size);
    if (edit.BackgroundColour) json["background_color"] = ColourJson(*edit.BackgroundColour);
    // Left out when empty; AddWindowRequestOf gives back empty text for an absent title.
    if (!edit.Title.empty()) json["title"] = edit.Title;
}

void PutFields(nlohmann::json& json, const RemoveWindowRequest& edit) { json["window"] = edit.Window; }

// The keys and value forms here must match those SetWindowOf reads, or a kept edit would be
// refused when read again.
void PutFields(nlohmann::json& json, const WindowSettingsRequest& edit)
{
    json["window"] = edit.Window;
    PutField(json, "title", edit.Title, AsIs);
    PutField(json, "file", edit.File, AsIs);
    PutField(json, "size_mm", edit.Size, SizeJson);
    PutField(json, "position", edit.Position, AsIs);
    PutField(json, "visible", edit.Visible, AsIs);
    PutField(json, "ident", edit.Ident, AsIs);
    PutField(json, "background_color", edit.BackgroundColour, ColourJson);
}

// Nothing to write beyond the name, but the visit in to_json needs an overload for each kind of
// edit to compile.
void PutFields(nlohmann::json&, const UndoRequest&) {}
void PutFields(nlohmann::json&, const RedoRequest&) {}

void PutFields(nlohmann::json& json, const SaveRequest& edit)
{
    // False is left out, as SaveOf reads an absent overwrite as false.
    if (edit.Overwrite) json["overwrite"] = true;
}

} // namespace

Outcome<EditRequest> EditRequestOf(EditAction action, const nlohmann::json& body)
{
    const EditReader& reader = EditReaders[static_cast<std::size_t>(action)];
    // Asked before the reader runs, so a misspelled optional field is refused by name instead of
    // passing for one left out.
    if (std::optional<Refusal> unknown = UnknownField(action, body, reader.Fields)) return *unknown;
    return reader.Read(body);
}

Outcome<AddWindowRequest> AddWindowRequestOf(const nlohmann::json& body)
{
    const auto file = EditField<std::string>(body, "file", TextOf);
    const auto size = EditField<WindowSize>(body, "size_mm", WindowSizeOf);
    const auto colour = EditField<uint32_t>(body, "background_color", ColourOf);
    const auto title = EditField<std::string>(body, "title", TextOf);
    // Null is refused, as a window not yet made has nothing to take out, and at least one of file
    // and size must be given. {"size_mm": [300]} passes; a title alone does not, nor does a null
    // file beside a size.
    if (!GivenOrAbsent(file) || !GivenOrAbsent(size) || !GivenOrAbsent(colour) || !GivenOrAbsent(title) ||
        (Absent(file) && Absent(size))) {
        return BadRequest("a new window needs file (a bitmap of the panel's folder, by its name) or size_mm ([width, "
                          "height]), and, if given, background_color ([r, g, b], each from 0 to 255) and title, as "
                          "text");
    }
    // After the test above, an empty Value can only mean that the field was left out.
    return AddWindowRequest{.File = file->Value.value_or(""),
                            .Size = size->Value,
                            .BackgroundColour = colour->Value,
                            .Title = title->Value.value_or("")};
}

Outcome<EditRequest> NamedEditRequest(const nlohmann::json& edit)
{
    // An edit that is no object, has no "edit" or has one that is not text is looked up under the
    // empty name, so it needs no refusal of its own.
    const std::string name = edit.is_object() ? TextField(edit, "edit").value_or("") : "";
    const std::optional<EditAction> action = EditActionNamed(name);
    if (!action) return BadRequest("no such edit: " + ShownFileText(name));
    return EditRequestOf(*action, Unnamed(edit));
}

void to_json(nlohmann::json& json, const EditRequest& edit)
{
    // Drops whatever the value held before, so that no old key is mixed with this edit's.
    json = nlohmann::json::object();
    json["edit"] = NameOf(ActionOf(edit));
    std::visit([&json](const auto& request) { PutFields(json, request); }, edit);
}

void from_json(const nlohmann::json& json, EditRequest& edit)
{
    Outcome<EditRequest> read = NamedEditRequest(json);
    // The JSON library's conversion hook has no result to carry a refusal, so it is thrown. The
    // edit is assigned only afterwards and stays as it was when reading fails.
    if (!read) throw nlohmann::json::other_error::create(501, read.Refused().Reason, &json);
    edit = std::move(*read);
}

} // namespace gaugehost
