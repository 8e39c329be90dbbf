// The host services a module may call, as one table: each slot's place in the
// host's service table, its name, what each argument word means and what the
// module gets back. HostServiceTable is pinned against it; the bench's
// stand-ins, its call log and the instruction benchmark read it, so a slot is
// described here once. Only constants: it costs a module nothing, and it
// compiles for any target, as the instruction benchmark runs natively.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr unsigned HostServiceSlotCount = 41;

// The slots the host offers, by their word index in the service table; every
// other slot holds a word no module calls.
enum class ServiceSlot : uint32_t {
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

// What one 32-bit argument word is.
enum class ServiceArg : uint8_t {
    Element,         // a text element of the gauge
    ElementListRoot, // the gauge's root element
    HostValue,       // the word the host passed to the calling routine
    MouseTable,      // the gauge's first MouseRect
    Gauge,           // the gauge's own header
    ImageWord,       // the root's LoadedImage plus 4: inside the host's image record
    KeyEventId,
    KeyEventValue,
    Variable, // a ModuleVar of the module's
};

// What the module gets back from the call.
enum class ServiceAnswer : uint8_t {
    Nothing,
    Word,     // a 32-bit word in EAX
    VarValue, // the variable's Value, written in place
};

inline constexpr std::size_t MaxServiceArgs = 3;

struct OfferedService {
    ServiceSlot Slot;
    const char* Name;
    ServiceAnswer Answer;
    uint8_t ArgCount;
    ServiceArg Args[MaxServiceArgs];

    template <typename... Arg>
    constexpr OfferedService(ServiceSlot slot, const char* name, ServiceAnswer answer, Arg... args)
        : Slot(slot), Name(name), Answer(answer), ArgCount(sizeof...(Arg)), Args{args...}
    {
        static_assert(sizeof...(Arg) <= MaxServiceArgs);
    }
};

// In slot order.
inline constexpr OfferedService OfferedServices[] = {
    {ServiceSlot::TouchElement, "TouchElement", ServiceAnswer::Nothing, ServiceArg::Element},
    {ServiceSlot::EndElementChange, "EndElementChange", ServiceAnswer::Nothing, ServiceArg::Element},
    {ServiceSlot::BeginElementChange, "BeginElementChange", ServiceAnswer::Nothing, ServiceArg::Element},
    {ServiceSlot::QueryElementList, "QueryElementList", ServiceAnswer::Word, ServiceArg::ElementListRoot},
    {ServiceSlot::InstallElementList, "InstallElementList", ServiceAnswer::Nothing, ServiceArg::ElementListRoot,
     ServiceArg::HostValue},
    {ServiceSlot::InitializeElementList, "InitializeElementList", ServiceAnswer::Nothing, ServiceArg::ElementListRoot},
    {ServiceSlot::UpdateElementList, "UpdateElementList", ServiceAnswer::Nothing, ServiceArg::ElementListRoot},
    {ServiceSlot::GenerateElementList, "GenerateElementList", ServiceAnswer::Nothing, ServiceArg::ElementListRoot,
     ServiceArg::HostValue},
    {ServiceSlot::DrawElementList, "DrawElementList", ServiceAnswer::Nothing, ServiceArg::ElementListRoot},
    {ServiceSlot::KillElementList, "KillElementList", ServiceAnswer::Nothing, ServiceArg::ElementListRoot},
    {ServiceSlot::InstallMouseList, "InstallMouseList", ServiceAnswer::Nothing, ServiceArg::MouseTable,
     ServiceArg::Gauge, ServiceArg::ImageWord},
    {ServiceSlot::RegisterMouseList, "RegisterMouseList", ServiceAnswer::Nothing, ServiceArg::MouseTable,
     ServiceArg::Gauge},
    {ServiceSlot::UnregisterMouseList, "UnregisterMouseList", ServiceAnswer::Nothing, ServiceArg::MouseTable,
     ServiceArg::Gauge},
    {ServiceSlot::TriggerKeyEvent, "TriggerKeyEvent", ServiceAnswer::Nothing, ServiceArg::KeyEventId,
     ServiceArg::KeyEventValue},
    {ServiceSlot::InitializeVar, "InitializeVar", ServiceAnswer::Nothing, ServiceArg::Variable},
    {ServiceSlot::LookupVar, "LookupVar", ServiceAnswer::VarValue, ServiceArg::Variable},
};

inline constexpr std::size_t OfferedServiceCount = sizeof OfferedServices / sizeof OfferedServices[0];

constexpr uint32_t SlotIndex(ServiceSlot slot) { return static_cast<uint32_t>(slot); }

// The service in the slot at `index`, or null for a slot the host does not offer.
constexpr const OfferedService* FindOfferedService(uint32_t index)
{
    for (const OfferedService& service : OfferedServices) {
        if (SlotIndex(service.Slot) == index) return &service;
    }
    return nullptr;
}
