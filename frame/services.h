// The host's service table as the modules use it. The host stores its address
// in ImportTable.Services before it calls any gauge routine; every call below
// reads that word afresh, so a host that moves its table is still followed.
// No caller inspects a result except the query routine, which hands
// QueryElementList's back to the host.
#pragma once

#include <cstddef>
#include <type_traits>

#include "records.h"
#include "service_slots.h"

#pragma pack(push, 4)

struct HostServiceTable {
    void* HostSlots00[18];
    // Element services: only on torvik's displays, around a text or colour change.
    void(GAUGE_CALL* TouchElement)(StringElement* element);
    void* HostSlot19;
    void(GAUGE_CALL* EndElementChange)(StringElement* element);
    void(GAUGE_CALL* BeginElementChange)(StringElement* element);
    void* HostSlots22[2];
    // Element-list services: always given the gauge's root element.
    uint32_t(GAUGE_CALL* QueryElementList)(ElementHeader* root);
    // On return the root's LoadedImage names a record of the host's.
    void(GAUGE_CALL* InstallElementList)(ElementHeader* root, uint32_t hostValue);
    void(GAUGE_CALL* InitializeElementList)(ElementHeader* root);
    void(GAUGE_CALL* UpdateElementList)(ElementHeader* root);
    void(GAUGE_CALL* GenerateElementList)(ElementHeader* root, uint32_t hostValue);
    void(GAUGE_CALL* DrawElementList)(ElementHeader* root);
    void* HostSlot30;
    void(GAUGE_CALL* KillElementList)(ElementHeader* root);
    // Mouse-list services: the gauge's first MouseRect and its own header.
    void(GAUGE_CALL* InstallMouseList)(MouseRect* table, GaugeHeader* gauge, void* imageWord);
    void(GAUGE_CALL* RegisterMouseList)(MouseRect* table, GaugeHeader* gauge);
    void(GAUGE_CALL* UnregisterMouseList)(MouseRect* table, GaugeHeader* gauge);
    void* HostSlot35;
    // The only way a module changes the simulator.
    void(GAUGE_CALL* TriggerKeyEvent)(uint32_t eventId, uint32_t value);
    void* HostSlot37;
    void(GAUGE_CALL* InitializeVar)(ModuleVar* var);
    void* HostSlot39;
    // On return var->Value holds the variable's current value.
    void(GAUGE_CALL* LookupVar)(ModuleVar* var);
};

#pragma pack(pop)

static_assert(sizeof(HostServiceTable) == 4 * HostServiceSlotCount);

// Whether a typed member of HostServiceTable takes the words its table row
// says, and answers as it says.
template <typename Param>
constexpr bool IsServiceArg(ServiceArg kind)
{
    switch (kind) {
    case ServiceArg::Element: return std::is_same_v<Param, StringElement*>;
    case ServiceArg::ElementListRoot: return std::is_same_v<Param, ElementHeader*>;
    case ServiceArg::MouseTable: return std::is_same_v<Param, MouseRect*>;
    case ServiceArg::Gauge: return std::is_same_v<Param, GaugeHeader*>;
    case ServiceArg::ImageWord: return std::is_same_v<Param, void*>;
    case ServiceArg::Variable: return std::is_same_v<Param, ModuleVar*>;
    case ServiceArg::HostValue:
    case ServiceArg::KeyEventId:
    case ServiceArg::KeyEventValue: return std::is_same_v<Param, uint32_t>;
    }
    return false;
}

template <typename Result, typename... Param>
constexpr bool ServiceTakes(const OfferedService& service, Result(GAUGE_CALL*)(Param...))
{
    const bool answers =
        service.Answer == ServiceAnswer::Word ? std::is_same_v<Result, uint32_t> : std::is_same_v<Result, void>;
    std::size_t arg = 0;
    return answers && sizeof...(Param) == service.ArgCount && (IsServiceArg<Param>(service.Args[arg++]) && ...);
}

// The first typed member of HostServiceTable that disagrees with `table` on
// its slot, name or signature; the first slot of `table` the record has no
// member for; or null where the two agree row by row.
constexpr const char* ServiceRecordMismatch(const OfferedService* table, std::size_t rows)
{
    struct Member {
        ServiceSlot Slot;
        const char* Name;
        std::size_t Offset;
        bool (*Takes)(const OfferedService&);
    };
#define SERVICE_MEMBER(name)                                                                                           \
    Member                                                                                                             \
    {                                                                                                                  \
        ServiceSlot::name, #name, offsetof(HostServiceTable, name),                                                    \
            [](const OfferedService& service) { return ServiceTakes(service, decltype(HostServiceTable::name){}); }    \
    }
    const Member members[] = {
        SERVICE_MEMBER(TouchElement),        SERVICE_MEMBER(EndElementChange),    SERVICE_MEMBER(BeginElementChange),
        SERVICE_MEMBER(QueryElementList),    SERVICE_MEMBER(InstallElementList),  SERVICE_MEMBER(InitializeElementList),
        SERVICE_MEMBER(UpdateElementList),   SERVICE_MEMBER(GenerateElementList), SERVICE_MEMBER(DrawElementList),
        SERVICE_MEMBER(KillElementList),     SERVICE_MEMBER(InstallMouseList),    SERVICE_MEMBER(RegisterMouseList),
        SERVICE_MEMBER(UnregisterMouseList), SERVICE_MEMBER(TriggerKeyEvent),     SERVICE_MEMBER(InitializeVar),
        SERVICE_MEMBER(LookupVar),
    };
#undef SERVICE_MEMBER
    const auto sameText = [](const char* a, const char* b) {
        while (*a != 0 && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    };
    std::size_t row = 0;
    for (const Member& member : members) {
        if (row == rows) return member.Name;
        const OfferedService& service = table[row++];
        if (service.Slot != member.Slot || member.Offset != 4 * SlotIndex(service.Slot) ||
            !sameText(service.Name, member.Name) || !member.Takes(service)) {
            return member.Name;
        }
    }
    return row == rows ? nullptr : table[row].Name;
}

static_assert(ServiceRecordMismatch(OfferedServices, OfferedServiceCount) == nullptr,
              "OfferedServices disagrees with HostServiceTable");
