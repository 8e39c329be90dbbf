#include "host/commands/call_log.h"

#include "host/panel/panel_state.h"
#include "host/text/hex_text.h"
#include "host/text/module_text.h"
#include "host/text/number_text.h"

namespace bench {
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

// The variable's id, and for a lookup the value the host gave it.
std::string VariableCall(const PanelHost& host, const ServiceCall& call, const char* name)
{
    const uint32_t word = call.Args[0];
    if (!host.Image().Contains(Pointer(word), sizeof(ModuleVar))) return std::string(name) + "(" + Hex(word) + ")";
    const uint32_t id = static_cast<const ModuleVar*>(Pointer(word))->VarId;
    std::string text = std::string(name) + "(var " + std::to_string(id) + ")";
    if (call.Service == Slot::LookupVar) text += " = " + NumberText(host.Var(id));
    return text;
}

} // namespace

std::string ReadableCall(const PanelHost& host, const ServiceCall& call)
{
    const std::string name = SlotName(call.Service);
    const std::vector<uint32_t>& args = call.Args;
    switch (call.Service) {
    case Slot::TouchElement:
    case Slot::EndElementChange:
    case Slot::BeginElementChange:
    case Slot::QueryElementList:
    case Slot::InitializeElementList:
    case Slot::UpdateElementList:
    case Slot::DrawElementList:
    case Slot::KillElementList: return name + "(" + ElementArg(host, args[0]) + ")";
    case Slot::InstallElementList:
    case Slot::GenerateElementList:
        return name + "(" + ElementArg(host, args[0]) + "; value " + std::to_string(args[1]) + ")";
    case Slot::InstallMouseList:
        return name + "(" + MouseTableArg(host, args[0]) + "; " + GaugeArg(host, args[1]) + "; " +
               ImageWordArg(host, args[2]) + ")";
    case Slot::RegisterMouseList:
    case Slot::UnregisterMouseList:
        return name + "(" + MouseTableArg(host, args[0]) + "; " + GaugeArg(host, args[1]) + ")";
    case Slot::TriggerKeyEvent: return name + "(key event " + Hex(args[0]) + ", value " + std::to_string(args[1]) + ")";
    case Slot::InitializeVar:
    case Slot::LookupVar: return VariableCall(host, call, name.c_str());
    }
    return Describe(call);
}

} // namespace bench
