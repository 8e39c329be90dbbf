/*
 * Gathers variable ids from two sources, the records named in logged calls and those bound in text
 * and icon elements, into one set, so a variable found in both counts once.
 */
#include "host/module_host/variables_read.h"

#include "host/module_host/record_check.h"

namespace gaugehost {

std::set<uint32_t> VariablesRead(const PanelHost& host, const std::vector<ServiceCall>& calls)
{
    std::set<uint32_t> ids;
    for (const ServiceCall& call : calls) {
        if (call.Service != Slot::LookupVar && call.Service != Slot::InitializeVar) continue;
        // Logged calls of these two services must carry at least one argument.
        const auto* var = reinterpret_cast<const ModuleVar*>(static_cast<uintptr_t>(call.Args[0]));
        // A record outside the image is passed over unread, and id 0 is left out here and below.
        if (host.Image().Contains(var, sizeof(ModuleVar)) && var->VarId != 0) ids.insert(var->VarId);
    }
    for (ElementHeader* element : ElementTree(host.Gauge())) {
        if (element->ElementKind == StringKind) {
            for (const ModuleVar& var : reinterpret_cast<StringElement*>(element)->BoundVars) {
                if (var.VarId != 0) ids.insert(var.VarId);
            }
        } else if (element->ElementKind == IconKind) {
            const ModuleVar& var = reinterpret_cast<IconElement*>(element)->BoundVar;
            if (var.VarId != 0) ids.insert(var.VarId);
        }
    }
    return ids;
}

} // namespace gaugehost
