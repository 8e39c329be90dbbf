// What a module asked of the host: every service call, in order, with its
// arguments as the 32-bit words the module passed.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "frame/service_slots.h"

namespace gaugehost {

using Slot = ::ServiceSlot;

const char* SlotName(Slot slot);

struct ServiceCall {
    Slot Service;
    std::vector<uint32_t> Args;
    friend bool operator==(const ServiceCall&, const ServiceCall&) = default;
};

struct KeyEvent {
    uint32_t Id;
    uint32_t Value;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// A pointer as the 32-bit word a module passes.
inline uint32_t Word(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

std::string Describe(const ServiceCall& call);
std::ostream& operator<<(std::ostream& out, const ServiceCall& call);
std::ostream& operator<<(std::ostream& out, const KeyEvent& event);

} // namespace gaugehost
