// The --log lines: each host service a module called, its arguments named as
// a panel builder knows them rather than as addresses: elements by their
// place in the tree and kind, variables by id with the value the host gave,
// the gauge by name, the mouse table and key events by number.
#pragma once

#include <string>

#include "host/module_host/panel_host.h"

namespace gaugehost {

// For example "LookupVar(var 118) = 0.78" or
// "BeginElementChange(child 13, text)". Call right after the step, while the
// host still holds the values it gave.
std::string ReadableCall(const PanelHost& host, const ServiceCall& call);

} // namespace gaugehost
