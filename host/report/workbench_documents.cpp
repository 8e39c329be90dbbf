/*
 * Turns the workbench's answer types into ordered JSON, one to_json overload per type. nlohmann's
 * library finds these overloads by argument type, so assigning a struct, or a vector of structs,
 * to a Json value runs the matching one, and nested documents build themselves from the inside
 * out. Keys keep the order in which they are inserted, so the order of the lines here is the order
 * a client sees. Types that extend another document first assign that document, then add their own
 * keys to the object it made.
 */
#include "host/report/workbench_documents.h"

#include "host/report/element_fields.h"

namespace gaugehost {
namespace {

using Json = nlohmann::ordered_json;

// An empty optional becomes an explicit null, so the key is still present in the object; a
// default-constructed Json is null.
template <typename T>
Json Nullable(const std::optional<T>& value)
{
    return value ? Json(*value) : Json();
}

} // namespace

void to_json(Json& json, const VariableEntry& entry)
{
    // The value goes through JsonNumber here and in SetAnswer, so a variable's value takes the
    // same form in the state and in the answer to a set.
    json = {{"id", entry.Id}, {"value", JsonNumber(entry.Value)}, {"name", Nullable(entry.Name)}};
}

void to_json(Json& json, const MouseBoxEntry& entry)
{
    // Unlike the other optional fields here, an absent gauge leaves its key out altogether instead
    // of giving null. It is inserted before the rest so that it comes first in the object.
    json = Json::object();
    if (entry.Gauge) json["gauge"] = *entry.Gauge;
    // update adds these keys to the object already begun; a plain assignment would replace it and
    // lose the gauge key.
    json.update({{"record", entry.Record},
                 {"x", entry.X},
                 {"y", entry.Y},
                 {"width", entry.Width},
                 {"height", entry.Height},
                 {"cursor", entry.Cursor}});
}

void to_json(Json& json, const WindowEntry& entry)
{
    // An empty SizeMm gives null, not an empty array. The colour is split from 0x00RRGGBB into its
    // three bytes, red first: 0x00102030 becomes [16, 32, 48]. The shift binds tighter than the
    // mask, so each byte is moved down before it is masked.
    json = {{"number", entry.Number},
            {"title", entry.Title},
            {"visible", entry.Visible},
            {"file", Nullable(entry.File)},
            {"size_mm", entry.SizeMm.empty() ? Json(nullptr) : Json(entry.SizeMm)},
            {"position", Nullable(entry.Position)},
            {"ident", Nullable(entry.Ident)},
            {"background_color",
             entry.BackgroundColour ? Json::array({*entry.BackgroundColour >> 16 & 0xFF,
                                                   *entry.BackgroundColour >> 8 & 0xFF, *entry.BackgroundColour & 0xFF})
                                    : Json(nullptr)}};
}

void to_json(Json& json, const GaugeWorkbenchState& state)
{
    // This assignment replaces whatever json held with the gauge document's object, so it has to
    // come before the keys below, which are added to it.
    json = state.Gauge;
    json["variables"] = state.Variables;
    json["mouse_boxes"] = state.MouseBoxes;
    json["frame"] = state.Frame;
    json["crashed"] = state.Crashed;
    json["fault"] = Nullable(state.Fault);
    json["draw_error"] = Nullable(state.DrawError);
    json["load"] = state.Load;
    json["editing"] = false;
    json["notice"] = Nullable(state.Notice);
}

void to_json(Json& json, const PanelWorkbenchState& state)
{
    const PanelWindowDocument& shown = state.Shown;
    // A panel's state has no crash of its own to report: crashed and fault are constants, which
    // gives it the same two keys as a gauge's state. The first five keys and gauges come from the
    // window's document, the rest from the workbench state around it.
    json = {{"panel", shown.Panel},
            {"window", shown.Window},
            {"title", shown.Title},
            {"width", shown.Width},
            {"height", shown.Height},
            {"windows", state.Windows},
            {"gauges", shown.Gauges},
            {"mouse_boxes", state.MouseBoxes},
            {"problems", state.Problems},
            {"findings", state.Findings},
            {"modules_checking", state.ModulesChecking},
            {"module_check_runs", state.ModuleCheckRunCount},
            {"key_events", state.KeyEvents},
            {"variables", state.Variables},
            {"frame", state.Frame},
            {"crashed", false},
            {"fault", nullptr},
            {"draw_error", Nullable(state.DrawError)},
            {"load", state.Load},
            {"editing", state.Editing},
            {"notice", Nullable(state.Notice)},
            {"edits_aside", state.EditsAside},
            {"unsaved", state.Unsaved},
            {"can_undo", state.CanUndo},
            {"can_redo", state.CanRedo},
            {"revision", state.Revision},
            {"last_edit", Nullable(state.LastEdit)},
            {"request_limit", state.RequestLimit}};
}

void to_json(Json& json, const GaugeClickAnswer& answer)
{
    json = {{"record", Nullable(answer.Record)}, {"key_events", answer.KeyEvents}, {"fault", Nullable(answer.Fault)}};
}

void to_json(Json& json, const PanelClickAnswer& answer)
{
    json = {{"gauge", Nullable(answer.Gauge)},
            {"record", Nullable(answer.Record)},
            {"key_events", answer.KeyEvents},
            {"problem", Nullable(answer.Problem)}};
}

void to_json(Json& json, const SetAnswer& answer) { json = {{"id", answer.Id}, {"value", JsonNumber(answer.Value)}}; }

void to_json(Json& json, const WindowAnswer& answer) { json = {{"window", answer.Window}}; }

void to_json(Json& json, const ReloadAnswer& answer)
{
    // reloading is a constant with no field behind it; only discarded_edits varies.
    json = {{"reloading", true}, {"discarded_edits", answer.DiscardedEdits}};
}

void to_json(Json& json, const PictureTileEntry& entry)
{
    json = {{"x", entry.X}, {"y", entry.Y}, {"width", entry.Width}, {"height", entry.Height}, {"png", entry.Png}};
}

void to_json(Json& json, const FramePictureDocument& document)
{
    json = {{"draw", document.Draw}, {"width", document.Width}, {"height", document.Height}, {"tiles", document.Tiles}};
}

// The state is a variant, so it passes through the WorkbenchStateDocument overload below, which
// writes the alternative held.
void to_json(Json& json, const FrameAnswer& answer) { json = {{"state", answer.State}, {"picture", answer.Picture}}; }

void to_json(Json& json, const SentFrameAnswer& answer)
{
    // State and StateChanges are already JSON, so Nullable copies them as they are. Nothing here
    // checks that exactly one of them is set; whoever fills the answer keeps that rule.
    json = {{"state_id", answer.StateId},
            {"state", Nullable(answer.State)},
            {"state_changes", Nullable(answer.StateChanges)},
            {"picture", answer.Picture}};
}

void to_json(Json& json, const WorkbenchStateDocument& state)
{
    // The overload is chosen by the type the variant holds, and no tag naming that type is
    // written: a reader tells the forms apart by their keys. A new alternative needs a to_json of
    // its own.
    std::visit([&json](const auto& document) { json = document; }, state);
}

void to_json(Json& json, const ClickAnswerDocument& answer)
{
    std::visit([&json](const auto& document) { json = document; }, answer);
}

void to_json(Json& json, const EditAnswerDocument& answer)
{
    json = {{"edit", answer.Edit},         {"gauge", Nullable(answer.Gauge)},
            {"added", answer.Added},       {"window", Nullable(answer.Window)},
            {"message", answer.Message},   {"unsaved", answer.Unsaved},
            {"can_undo", answer.CanUndo},  {"can_redo", answer.CanRedo},
            {"revision", answer.Revision}, {"load", answer.Load}};
}

void to_json(Json& json, const CatalogModuleEntry& entry)
{
    json = {{"module", entry.Module}, {"gauges", entry.Gauges}, {"problem", Nullable(entry.Problem)}};
}

void to_json(Json& json, const GaugeCatalogDocument& document)
{
    // Pictures is a std::map, so its object lists its keys in sorted order, while modules keeps
    // the order of its vector.
    json = {{"folder", document.Folder},
            {"problem", Nullable(document.Problem)},
            {"modules", document.Modules},
            {"pictures", document.Pictures},
            {"complete", document.Complete}};
}

void to_json(Json& json, const BitmapEntry& entry)
{
    json = {{"file", entry.File},
            {"width", Nullable(entry.Width)},
            {"height", Nullable(entry.Height)},
            {"problem", Nullable(entry.Problem)}};
}

void to_json(Json& json, const BitmapCatalogDocument& document)
{
    json = {{"folder", document.Folder}, {"bitmaps", document.Bitmaps}};
}

void to_json(Json& json, const NewPanelState& state)
{
    // The gauge state's overload writes the whole empty state first, itself starting from the
    // gauge document; the two keys are then added at the end.
    json = state.Empty;
    json["new_panel"] = state.NewPanel;
    json["folder"] = state.Folder;
}

void to_json(Json& json, const NewPanelAnswer& answer)
{
    json = {{"new_panel", answer.NewPanel}, {"window", answer.Window}, {"message", answer.Message}};
}

void to_json(Json& json, const PastedGaugesDocument& document)
{
    // Both begin as arrays, so a text with no gauge lines, or with none refused, still gives []
    // and not null.
    Json gauges = Json::array(), refused = Json::array();
    // The two entry types have no to_json of their own, so their objects are spelled out here; a
    // field added to either must be added here too.
    for (const PastedGaugeEntry& gauge : document.Gauges) {
        gauges.push_back({{"line", gauge.Line},
                          {"name", gauge.Name},
                          {"x", gauge.X},
                          {"y", gauge.Y},
                          {"width", Nullable(gauge.Width)},
                          {"height", Nullable(gauge.Height)},
                          {"parameter", Nullable(gauge.Parameter)}});
    }
    for (const RefusedLineEntry& line : document.Refused)
        refused.push_back({{"line", line.Line}, {"text", line.Text}, {"reason", line.Reason}});
    json = {{"gauges", std::move(gauges)}, {"refused", std::move(refused)}};
}

} // namespace gaugehost
