/*
 * Describes one panel element as named fields, each with words for a text line and a value for
 * JSON. ElementFields alone decides what a kind shows; ElementShows and ElementLine only join its
 * texts, so a field added there reaches both.
 */
#include "host/report/element_fields.h"

#include <cmath>

#include "host/text/hex_text.h"
#include "host/text/module_text.h"
#include "host/text/number_text.h"

namespace gaugehost {
namespace {

// Colour references are 0x00BBGGRR.
std::string ColourText(uint32_t colour)
{
    const struct {
        uint32_t Colour;
        const char* Name;
    } names[] = {{0x000000, "black"}, {0xFFFFFF, "white"}, {0x0000FF, "red"},
                 {0x00FF00, "green"}, {0xFF0000, "blue"},  {0x00FFFF, "yellow"}};
    // The name follows the digits only on an exact match: 0x0000FE, one step from red, stays a
    // bare number.
    std::string text = Hex(colour, 8);
    for (const auto& name : names) {
        if (name.Colour == colour) text += std::string(" (") + name.Name + ")";
    }
    return text;
}

} // namespace

nlohmann::ordered_json JsonNumber(double value)
{
    // The JSON library would write a non-finite double as null, which would lose which one it was.
    if (!std::isfinite(value)) return NumberText(value);
    // Below the bound a whole double is exact and fits int64_t: 276.0 becomes 276, while 0.5 and
    // 1e15 stay doubles.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return static_cast<int64_t>(value);
    return value;
}

std::vector<ElementField> ElementFields(const ElementState& element)
{
    // Tested before the kind, so that an element that was not run never shows a bitmap, value or
    // text.
    if (element.NotRun) {
        // A kind's name without its number ("text") gets the number beside it.
        const std::string number = "kind " + std::to_string(element.Kind);
        std::vector<ElementField> fields;
        // Where the name is already "kind 9", say, the number would only repeat it.
        if (ElementKindName(element.Kind) != number) fields.push_back({"kind_number", number, element.Kind});
        fields.push_back({"run", "not run", false});
        return fields;
    }
    const std::string bitmap = std::to_string(element.BitmapId);
    if (element.Kind == StaticImageKind) {
        std::vector<ElementField> fields{{"bitmap", "bitmap " + bitmap, element.BitmapId}};
        // The root is the gauge's background, never hidden.
        if (element.Place != "root") fields.push_back({"lit", element.Lit ? "lit" : "dark", element.Lit});
        return fields;
    }
    if (element.Kind == IconKind) {
        return {{"value", "value " + NumberText(element.IconValue), JsonNumber(element.IconValue)},
                {"image", "image " + bitmap, element.BitmapId}};
    }
    if (element.Kind == StringKind) {
        return {{"text", "text " + ModuleText(element.Text), EscapedModuleText(element.Text)},
                {"colour", "colour " + ColourText(element.TextColour), Hex(element.TextColour, 8)}};
    }
    // With no fields, ElementShows gives an empty text and ElementLine ends after the position.
    return {};
}

std::string ElementShows(const ElementState& element)
{
    std::string shows;
    for (const ElementField& field : ElementFields(element))
        shows += (shows.empty() ? "" : ", ") + field.Text;
    return shows;
}

std::string ElementLine(const ElementState& element)
{
    std::string line = element.Place + ": " + ElementKindName(element.Kind) + " at " + std::to_string(element.X) + "," +
                       std::to_string(element.Y);
    for (const ElementField& field : ElementFields(element))
        line += ", " + field.Text;
    return line;
}

} // namespace gaugehost
