// What a module asked of the host: every service call, in order, with its
// arguments as the 32-bit words the module passed.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

enum class Slot : uint32_t {
    TouchElement = 18,
    EndElementChange = 20,
    BeginElementChange = 21,
    QueryElementList = 24,
    InstallElementList = 25,
    InitializeElementList = 26,
    UpdateElementList = 27,
    GenerateElementList = 28,
    DrawElementList = 29,
    KillElementList = 31,
    InstallMouseList = 32,
    RegisterMouseList = 33,
    UnregisterMouseList = 34,
    TriggerKeyEvent = 36,
    InitializeVar = 38,
    LookupVar = 40,
};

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

} // namespace bench
