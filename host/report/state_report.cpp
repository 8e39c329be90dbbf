#include "host/report/state_report.h"

#include <cmath>
#include <sstream>

#include "host/resources/version_info.h"
#include "host/text/hex_text.h"
#include "host/text/module_text.h"
#include "host/text/number_text.h"

namespace bench {
namespace {

// Colour references are 0x00BBGGRR.
std::string ColourText(uint32_t colour)
{
    const struct {
        uint32_t Colour;
        const char* Name;
    } names[] = {{0x000000, "black"}, {0xFFFFFF, "white"}, {0x0000FF, "red"},
                 {0x00FF00, "green"}, {0xFF0000, "blue"},  {0x00FFFF, "yellow"}};
    std::string text = Hex(colour, 8);
    for (const auto& name : names) {
        if (name.Colour == colour) text += std::string(" (") + name.Name + ")";
    }
    return text;
}

} // namespace

nlohmann::ordered_json JsonNumber(double value)
{
    if (!std::isfinite(value)) return NumberText(value);
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return static_cast<int64_t>(value);
    return value;
}

namespace {

std::string EffectText(const ModelEffect& effect)
{
    if (!effect.Known) return "no effect (not in the model)";
    return "var " + std::to_string(effect.Variable) + " " + NumberText(effect.Before) + " -> " +
           NumberText(effect.After);
}

std::string Position(const ElementState& element)
{
    return std::to_string(element.X) + "," + std::to_string(element.Y);
}

} // namespace

std::string ModuleVersion(const LoadedModule& module)
{
    const std::vector<uint32_t> ids = module.ResourceIds(ResourceTypeVersion);
    if (ids.empty()) return "";
    const std::optional<std::span<const uint8_t>> resource = module.Resource(ResourceTypeVersion, ids.front());
    std::string error;
    const std::optional<VersionInfo> info = resource ? ParseVersionInfo(*resource, error) : std::nullopt;
    return info ? FileVersionText(*info) : "";
}

std::string KeyEventText(const SentKeyEvent& sent)
{
    std::ostringstream text;
    text << sent.Event;
    if (sent.Effect) text << ": " << EffectText(*sent.Effect);
    return text.str();
}

void PrintStateText(std::ostream& out, const PanelReport& report)
{
    out << "module " << report.ModulePath << ", version " << (report.Version.empty() ? "none" : report.Version)
        << ", gauge " << ModuleText(report.Gauge) << '\n';
    for (const ElementState& element : report.Elements) {
        out << element.Place << ": " << ElementKindName(element.Kind) << " at " << Position(element);
        if (element.Kind == StaticImageKind) {
            out << ", bitmap " << element.BitmapId;
            if (element.Place != "root") out << (element.Lit ? ", lit" : ", dark");
        } else if (element.Kind == IconKind) {
            out << ", value " << NumberText(element.IconValue) << ", image " << element.BitmapId;
        } else if (element.Kind == StringKind) {
            out << ", text " << ModuleText(element.Text) << ", colour " << ColourText(element.TextColour);
        }
        out << '\n';
    }
}

nlohmann::ordered_json KeyEventJson(const SentKeyEvent& sent)
{
    nlohmann::ordered_json item = {{"id", Hex(sent.Event.Id, 1)}, {"value", sent.Event.Value}};
    if (sent.Effect) {
        item["effect"] = EffectText(*sent.Effect);
        if (sent.Effect->Known) {
            item["variable"] = sent.Effect->Variable;
            item["before"] = JsonNumber(sent.Effect->Before);
            item["after"] = JsonNumber(sent.Effect->After);
        }
    }
    return item;
}

nlohmann::ordered_json StateJson(const PanelReport& report)
{
    nlohmann::ordered_json json = {
        {"module", report.ModulePath},
        {"version", report.Version.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(report.Version)},
        {"gauge", EscapedModuleText(report.Gauge)}};
    nlohmann::ordered_json& events = json["key_events"] = nlohmann::ordered_json::array();
    for (const SentKeyEvent& sent : report.KeyEvents)
        events.push_back(KeyEventJson(sent));
    nlohmann::ordered_json& elements = json["elements"] = nlohmann::ordered_json::array();
    for (const ElementState& element : report.Elements) {
        nlohmann::ordered_json item = {
            {"place", element.Place}, {"kind", ElementKindName(element.Kind)}, {"x", element.X}, {"y", element.Y}};
        if (element.Kind == StaticImageKind) {
            item["bitmap"] = element.BitmapId;
            if (element.Place != "root") item["lit"] = element.Lit;
        } else if (element.Kind == IconKind) {
            item["value"] = JsonNumber(element.IconValue);
            item["image"] = element.BitmapId;
        } else if (element.Kind == StringKind) {
            item["text"] = EscapedModuleText(element.Text);
            item["colour"] = Hex(element.TextColour, 8);
        }
        elements.push_back(std::move(item));
    }
    return json;
}

PanelReport PlacedGaugeReport(const PlacedGauge& gauge, std::vector<SentKeyEvent> keyEvents)
{
    return {.ModulePath = gauge.ModulePath,
            .Version = ModuleVersion(gauge.Host->Image()),
            .Gauge = gauge.Host->Gauge().GaugeName,
            .KeyEvents = std::move(keyEvents),
            .Elements = ReadPanelState(*gauge.Host)};
}

nlohmann::ordered_json PlacedGaugeJson(const PlacedGauge& gauge, std::vector<SentKeyEvent> keyEvents)
{
    const PixelRect& place = gauge.Place.Window;
    nlohmann::ordered_json json = {{"key", gauge.Placement.Key},
                                   {"name", gauge.Placement.Name()},
                                   {"x", place.X},
                                   {"y", place.Y},
                                   {"width", place.Width},
                                   {"height", place.Height},
                                   {"shown", gauge.Running()}};
    // Later versions hand it to the gauge; these gauges take none.
    if (!gauge.Placement.Parameter.empty()) json["parameter"] = gauge.Placement.Parameter;
    if (gauge.Running()) {
        json.update(StateJson(PlacedGaugeReport(gauge, std::move(keyEvents))));
    } else {
        json["problem"] = gauge.Problem;
    }
    return json;
}

void PrintStateJson(std::ostream& out, const PanelReport& report)
{
    // ASCII only, so that a byte past 0x7F reads back the same on any console.
    out << StateJson(report).dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

} // namespace bench
