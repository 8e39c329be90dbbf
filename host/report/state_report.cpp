/*
 * Gathers the report documents from loaded modules and their hosts, and prints them.
 * GaugeDocumentOf reads the version and the elements at the moment of the call, and
 * PlacedGaugeEntryOf wraps its result with the gauge's place in the panel. The two printers work
 * from finished documents and touch no host.
 */
#include "host/report/state_report.h"

#include "host/report/element_fields.h"
#include "host/resources/version_info.h"
#include "host/text/module_text.h"

namespace gaugehost {

std::string ModuleVersion(const LoadedModule& module)
{
    const std::vector<uint32_t> ids = module.ResourceIds(ResourceTypeVersion);
    if (ids.empty()) return "";
    // Only the first version resource is read. A missing or unparsable one gives an empty text and
    // drops the error, which GaugeDocumentOf turns into no version.
    const std::optional<std::span<const uint8_t>> resource = module.Resource(ResourceTypeVersion, ids.front());
    std::string error;
    const std::optional<VersionInfo> info = resource ? ParseVersionInfo(*resource, error) : std::nullopt;
    return info ? FileVersionText(*info) : "";
}

GaugeDocument GaugeDocumentOf(const std::string& modulePath, const PanelHost& host,
                              std::optional<std::vector<KeyEventEntry>> keyEvents, bool withShows)
{
    return {.Module = modulePath,
            .Version = UnlessEmpty(ModuleVersion(host.Image())),
            .Gauge = host.Gauge().GaugeName,
            .KeyEvents = std::move(keyEvents),
            .Elements = ElementEntries(ReadPanelState(host), withShows)};
}

PlacedGaugeEntry PlacedGaugeEntryOf(const PlacedGauge& gauge, std::optional<std::vector<KeyEventEntry>> keyEvents,
                                    bool withShows)
{
    const PixelRect& place = gauge.Place.Window;
    PlacedGaugeEntry entry{.Key = gauge.Placement.Key,
                           .Name = gauge.Placement.Name(),
                           .Line = gauge.Placement.Line,
                           .X = place.X,
                           .Y = place.Y,
                           .Width = place.Width,
                           .Height = place.Height,
                           .Parameter = UnlessEmpty(gauge.Placement.Parameter),
                           .Shown = std::nullopt,
                           .Problem = gauge.Problem,
                           .Face = std::nullopt};
    // The host is dereferenced only once Running or FaceShown has said yes; a gauge with neither
    // keeps just its place and problem.
    if (gauge.Running()) entry.Shown = GaugeDocumentOf(gauge.ModulePath, *gauge.Host, std::move(keyEvents), withShows);
    // A face lists no key events: nullopt leaves the field out of its JSON.
    if (gauge.FaceShown()) entry.Face = GaugeDocumentOf(gauge.ModulePath, *gauge.Host, std::nullopt, withShows);
    return entry;
}

void PrintStateText(std::ostream& out, const GaugeDocument& document)
{
    // Key events are not printed here, even when the document holds them.
    out << "module " << document.Module << ", version " << document.Version.value_or("none") << ", gauge "
        << ModuleText(document.Gauge.value_or("")) << '\n';
    for (const ElementEntry& entry : document.Elements)
        out << ElementLine(entry.Element) << '\n';
}

void PrintJson(std::ostream& out, const nlohmann::ordered_json& document)
{
    // Indents by two and escapes everything beyond ASCII. Bytes that are not valid UTF-8 become
    // the replacement character; the default handler would throw instead and lose the whole
    // document.
    out << document.dump(2, ' ', true, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

} // namespace gaugehost
