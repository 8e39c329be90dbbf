// Module code runs inside the host's process, as it does inside the
// simulator's. A module that calls a service the host does not offer, hands a
// stand-in a format it cannot serve, or faults, must not take the host down:
// every call into module code goes through CallIntoModule, which turns such an
// event into a failure message and returns.
#pragma once

#include <functional>
#include <string>

namespace gaugehost {

// Runs `call`; returns false with `failure` set if the module faulted or a
// stand-in reported a fault (see ReportModuleFault) during it.
bool CallIntoModule(const std::function<void()>& call, std::string& failure);

// Called by a stand-in while module code is running: abandons the module's
// call and makes CallIntoModule return false with `message`. The jump skips
// the caller's destructors, so the message is taken by value and moved out:
// pass a temporary, and nothing the caller built is left owning memory.
[[noreturn]] void ReportModuleFault(std::string message);

} // namespace gaugehost
