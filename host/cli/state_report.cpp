/*
 * Writes a PanelReport as lines of text or as one JSON document, straight to the stream and in the
 * order the report holds its elements. Both printers branch on the element's kind in the same way,
 * so a new kind needs a branch in each; without one it shows only its place, kind and position.
 * The helpers above them keep the two forms consistent, with shared hex and escaping code that
 * differs only in the escape format.
 */
#include "host/cli/state_report.h"

#include <cmath>
#include <cstdio>

#include "host/cli/number_text.h"
#include "host/resources/version_info.h"

namespace bench {
namespace {

// `digits` is a minimum width, not a limit: Hex(0xFFFF, 8) gives "0x0000FFFF" and Hex(0x1022D, 1)
// gives "0x1022D". The buffer has room for the prefix, eight digits and the terminator.
std::string Hex(uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Colour references are 0x00BBGGRR.
std::string ColourText(uint32_t colour)
{
    const struct {
        uint32_t Colour;
        const char* Name;
    } names[] = {{0x000000, "black"}, {0xFFFFFF, "white"}, {0x0000FF, "red"},
                 {0x00FF00, "green"}, {0xFF0000, "blue"},  {0x00FFFF, "yellow"}};
    std::string text = Hex(colour, 8);
    // The whole 32-bit value is compared, so a colour with a nonzero top byte gets no name.
    // 0x0000FFFF has full red and green and no blue, hence "(yellow)".
    for (const auto& name : names) {
        if (name.Colour == colour) text += std::string(" (") + name.Name + ")";
    }
    return text;
}

// The module's 8-bit text in quotes, with a quote or backslash escaped and
// any byte that does not print as itself written by `byteEscape`, which
// takes its value.
std::string Quoted(const std::string& text, const char* byteEscape)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and print as FFFFFFE9; the
        // cast keeps it in 0 to 255.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, byteEscape, byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// For readers only: JSON does not allow \x escapes, so the JSON report must go through JsonString.
std::string QuotedText(const std::string& text) { return Quoted(text, "\\x%02X"); }

// Bytes read as Latin-1, so that any text makes valid JSON.
std::string JsonString(const std::string& text) { return Quoted(text, "\\u%04X"); }

// JSON has no NaN or infinity: those go as strings.
std::string JsonNumber(double value)
{
    // The same digits as the text report, so the two can be compared; only the quotes around a
    // non-finite value differ.
    const std::string text = NumberText(value);
    return std::isfinite(value) ? text : "\"" + text + "\"";
}

std::string Position(const ElementState& element)
{
    return std::to_string(element.X) + "," + std::to_string(element.Y);
}

} // namespace

std::string ModuleVersion(const LoadedModule& module)
{
    // With several version resources the first id listed is used.
    const std::vector<uint32_t> ids = module.ResourceIds(ResourceTypeVersion);
    if (ids.empty()) return "";
    const std::optional<std::span<const uint8_t>> resource = module.Resource(ResourceTypeVersion, ids.front());
    std::string error;
    // The parser's message is dropped: an unreadable version is reported just like an absent one.
    const std::optional<VersionInfo> info = resource ? ParseVersionInfo(*resource, error) : std::nullopt;
    return info ? FileVersionText(*info) : "";
}

void PrintStateText(std::ostream& out, const PanelReport& report)
{
    out << "module " << report.ModulePath << ", version " << (report.Version.empty() ? "none" : report.Version)
        << ", gauge " << report.Gauge << '\n';
    for (const ElementState& element : report.Elements) {
        out << element.Place << ": " << ElementKindName(element.Kind) << " at " << Position(element);
        if (element.Kind == StaticImageKind) {
            out << ", bitmap " << element.BitmapId;
            // The root is the gauge's background here and has no lit state to report; the JSON
            // form leaves it out too.
            if (element.Place != "root") out << (element.Lit ? ", lit" : ", dark");
        } else if (element.Kind == IconKind) {
            out << ", value " << NumberText(element.IconValue) << ", image " << element.BitmapId;
        } else if (element.Kind == StringKind) {
            out << ", text " << QuotedText(element.Text) << ", colour " << ColourText(element.TextColour);
        }
        out << '\n';
    }
}

void PrintStateJson(std::ostream& out, const PanelReport& report)
{
    // A missing version is the bare word null, not a quoted string, so a script can tell it from a
    // version's text.
    out << "{\n  \"module\": " << JsonString(report.ModulePath)
        << ",\n  \"version\": " << (report.Version.empty() ? "null" : JsonString(report.Version))
        << ",\n  \"gauge\": " << JsonString(report.Gauge) << ",\n  \"key_events\": [";
    for (std::size_t i = 0; i < report.KeyEvents.size(); ++i) {
        const KeyEvent& event = report.KeyEvents[i];
        // The id goes out as a string because JSON has no hex numbers; the value stays a plain
        // number. The separator precedes every entry but the first, so an empty list is "[]".
        out << (i == 0 ? "" : ", ") << "{\"id\": \"" << Hex(event.Id, 1) << "\", \"value\": " << event.Value << "}";
    }
    out << "],\n  \"elements\": [";
    for (std::size_t i = 0; i < report.Elements.size(); ++i) {
        const ElementState& element = report.Elements[i];
        out << (i == 0 ? "\n" : ",\n") << "    {\"place\": " << JsonString(element.Place)
            << ", \"kind\": " << JsonString(ElementKindName(element.Kind)) << ", \"x\": " << element.X
            << ", \"y\": " << element.Y;
        if (element.Kind == StaticImageKind) {
            out << ", \"bitmap\": " << element.BitmapId;
            if (element.Place != "root") out << ", \"lit\": " << (element.Lit ? "true" : "false");
        } else if (element.Kind == IconKind) {
            out << ", \"value\": " << JsonNumber(element.IconValue) << ", \"image\": " << element.BitmapId;
        } else if (element.Kind == StringKind) {
            // The colour is hex alone, without the name that the text report may add.
            out << ", \"text\": " << JsonString(element.Text) << ", \"colour\": \"" << Hex(element.TextColour, 8)
                << "\"";
        }
        out << "}";
    }
    out << "\n  ]\n}\n";
}

} // namespace bench
