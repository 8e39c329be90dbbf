#include "host/commands/call_log.h"

#include <optional>

#include "host/module_host/panel_state.h"
#include "host/text/hex_text.h"
#include "host/text/module_text.h"
#include "host/text/number_text.h"

namespace gaugehost {
namespace {

void* Pointer(uint32_t word) { return reinterpret_cast<void*>(static_cast<uintptr_t>(word)); }

// An element argument by its place in the tree, or the bare address where it
// names no element of the gauge.
std::string ElementArg(const PanelHost& host, uint32_t word)
{
    for (const PlacedElement& placed : PlacedElementTree(host.Gauge())) {
        if (Word(placed.Element) == word) return placed.Place + ", " + ElementKindName(placed.Element->ElementKind);
    }
    return Hex(word);
}

std::string GaugeArg(const PanelHost& host, uint32_t word)
{
    if (Word(&host.Gauge()) == word) return "gauge " + ModuleText(host.Gauge().GaugeName);
    return Hex(word);
}

std::string MouseTableArg(const PanelHost& host, uint32_t word)
{
    if (host.Image().Contains(Pointer(word), sizeof(MouseRect))) return "mouse table";
    return Hex(word);
}

std::string ImageWordArg(const PanelHost& host, uint32_t word)
{
    if (word == Word(host.LoadedImageRecord()) + 4) return "host image record + 4";
    return Hex(word);
}

// The variable's id where the word names one of the module's variables.
std::optional<uint32_t> VariableId(const PanelHost& host, uint32_t word)
{
    if (!host.Image().Contains(Pointer(word), sizeof(ModuleVar))) return std::nullopt;
    return static_cast<const ModuleVar*>(Pointer(word))->VarId;
}

std::string ArgText(const PanelHost& host, ServiceArg kind, uint32_t word)
{
    switch (kind) {
    case ServiceArg::Element:
    case ServiceArg::ElementListRoot: return ElementArg(host, word);
    case ServiceArg::HostValue:
    case ServiceArg::KeyEventValue: return "value " + std::to_string(word);
    case ServiceArg::MouseTable: return MouseTableArg(host, word);
    case ServiceArg::Gauge: return GaugeArg(host, word);
    case ServiceArg::ImageWord: return ImageWordArg(host, word);
    case ServiceArg::KeyEventId: return "key event " + Hex(word);
    case ServiceArg::Variable: {
        const std::optional<uint32_t> id = VariableId(host, word);
        return id ? "var " + std::to_string(*id) : Hex(word);
    }
    }
    return Hex(word);
}

} // namespace

// Arguments are set apart by "; ", but a key event's value reads as part of
// its id; a lookup ends with the value the host gave the variable.
std::string ReadableCall(const PanelHost& host, const ServiceCall& call)
{
    const OfferedService* service = FindOfferedService(SlotIndex(call.Service));
    if (service == nullptr || call.Args.size() != service->ArgCount) return Describe(call);
    std::string text = std::string(service->Name) + "(";
    std::optional<uint32_t> variable;
    for (std::size_t i = 0; i < call.Args.size(); ++i) {
        const ServiceArg kind = service->Args[i];
        if (i > 0) text += kind == ServiceArg::KeyEventValue ? ", " : "; ";
        text += ArgText(host, kind, call.Args[i]);
        if (kind == ServiceArg::Variable) variable = VariableId(host, call.Args[i]);
    }
    text += ")";
    if (service->Answer == ServiceAnswer::VarValue && variable) text += " = " + NumberText(host.Var(*variable));
    return text;
}

} // namespace gaugehost
