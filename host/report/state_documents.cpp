/*
 * Turns the report types into JSON, and key events into text. The to_json overloads nest: a panel
 * window writes its gauges, a gauge its key events and elements. The order of assignment is the
 * order in the output, since ordered_json keeps it. An absent value is null in some fields and
 * leaves others out altogether, a difference that readers of the JSON can see.
 */
#include "host/report/state_documents.h"

#include <sstream>

#include "host/report/element_fields.h"
#include "host/text/hex_text.h"
#include "host/text/module_text.h"
#include "host/text/number_text.h"

namespace gaugehost {
namespace {

using Json = nlohmann::ordered_json;

std::string EffectText(const ModelEffect& effect)
{
    // Variable, Before and After are read only for a known effect.
    if (!effect.Known) return "no effect (not in the model)";
    return "var " + std::to_string(effect.Variable) + " " + NumberText(effect.Before) + " -> " +
           NumberText(effect.After);
}

} // namespace

std::optional<std::string> UnlessEmpty(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional(text);
}

std::string KeyEventText(const SentKeyEvent& sent)
{
    std::ostringstream text;
    text << sent.Event;
    // Without an effect the line ends at the event; an effect the model does not know still adds
    // its words.
    if (sent.Effect) text << ": " << EffectText(*sent.Effect);
    return text.str();
}

std::vector<KeyEventEntry> KeyEventEntries(const std::vector<SentKeyEvent>& events)
{
    std::vector<KeyEventEntry> entries;
    for (const SentKeyEvent& sent : events)
        entries.push_back({.Sent = sent, .Number = {}, .Window = {}, .Gauge = {}});
    return entries;
}

void to_json(Json& json, const KeyEventEntry& entry)
{
    const SentKeyEvent& sent = entry.Sent;
    // The id is a string because JSON has no hexadecimal numbers; the value stays a number.
    json = {{"id", Hex(sent.Event.Id, 1)}, {"value", sent.Event.Value}};
    if (sent.Effect) {
        json["effect"] = EffectText(*sent.Effect);
        // For an unknown effect the text stands alone, with no made-up numbers beside it.
        if (sent.Effect->Known) {
            json["variable"] = sent.Effect->Variable;
            json["before"] = JsonNumber(sent.Effect->Before);
            json["after"] = JsonNumber(sent.Effect->After);
        }
    }
    if (entry.Number) json["number"] = *entry.Number;
    if (entry.Window) json["window"] = *entry.Window;
    if (entry.Gauge) json["gauge"] = *entry.Gauge;
}

void to_json(Json& json, const ElementEntry& entry)
{
    const ElementState& element = entry.Element;
    json = {{"place", element.Place}, {"kind", ElementKindName(element.Kind)}, {"x", element.X}, {"y", element.Y}};
    // These follow the four fixed fields; a field named like one of those would overwrite it.
    for (const ElementField& field : ElementFields(element))
        json[field.Name] = field.Value;
    if (entry.WithShows) json["shows"] = ElementShows(element);
}

std::vector<ElementEntry> ElementEntries(const std::vector<ElementState>& elements, bool withShows)
{
    std::vector<ElementEntry> entries;
    for (const ElementState& element : elements)
        entries.push_back({element, withShows});
    return entries;
}

void to_json(Json& json, const GaugeDocument& document)
{
    json = {{"module", document.Module},
            {"version", document.Version ? Json(*document.Version) : Json()},
            {"gauge", document.Gauge ? Json(EscapedModuleText(*document.Gauge)) : Json()}};
    // Only nullopt leaves the field out; an empty list is still written, as [].
    if (document.KeyEvents) json["key_events"] = *document.KeyEvents;
    json["elements"] = document.Elements;
}

void to_json(Json& json, const PlacedGaugeEntry& entry)
{
    json = {{"key", entry.Key}, {"name", entry.Name},   {"line", entry.Line},     {"x", entry.X},
            {"y", entry.Y},     {"width", entry.Width}, {"height", entry.Height}, {"shown", entry.Shown.has_value()}};
    // Later versions hand it to the gauge; these gauges take none.
    if (entry.Parameter) json["parameter"] = *entry.Parameter;
    if (entry.Shown) {
        // Merged into this object, not nested. The two share no field names now; a name added to
        // both would take the gauge document's value.
        json.update(Json(*entry.Shown));
    } else {
        json["problem"] = entry.Problem;
        // Nested, unlike a shown gauge's fields, so that a face is not mistaken for a running
        // gauge.
        if (entry.Face) json["face"] = *entry.Face;
    }
}

void to_json(Json& json, const PanelWindowDocument& document)
{
    json = {{"panel", document.Panel}, {"window", document.Window}, {"title", document.Title},
            {"width", document.Width}, {"height", document.Height}, {"gauges", document.Gauges}};
}

} // namespace gaugehost
