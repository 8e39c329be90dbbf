// The host's service table as the modules use it. The host stores its address
// in ImportTable.Services before it calls any gauge routine; every call below
// reads that word afresh, so a host that moves its table is still followed.
// No caller inspects a result except the query routine, which hands
// QueryElementList's back to the host.
#pragma once

#include "records.h"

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

inline constexpr unsigned HostServiceSlotCount = 41;
static_assert(sizeof(HostServiceTable) == 4 * HostServiceSlotCount);
static_assert(offsetof(HostServiceTable, TouchElement) == 4 * 18);
static_assert(offsetof(HostServiceTable, EndElementChange) == 4 * 20);
static_assert(offsetof(HostServiceTable, BeginElementChange) == 4 * 21);
static_assert(offsetof(HostServiceTable, QueryElementList) == 4 * 24);
static_assert(offsetof(HostServiceTable, InstallElementList) == 4 * 25);
static_assert(offsetof(HostServiceTable, InitializeElementList) == 4 * 26);
static_assert(offsetof(HostServiceTable, UpdateElementList) == 4 * 27);
static_assert(offsetof(HostServiceTable, GenerateElementList) == 4 * 28);
static_assert(offsetof(HostServiceTable, DrawElementList) == 4 * 29);
static_assert(offsetof(HostServiceTable, KillElementList) == 4 * 31);
static_assert(offsetof(HostServiceTable, InstallMouseList) == 4 * 32);
static_assert(offsetof(HostServiceTable, RegisterMouseList) == 4 * 33);
static_assert(offsetof(HostServiceTable, UnregisterMouseList) == 4 * 34);
static_assert(offsetof(HostServiceTable, TriggerKeyEvent) == 4 * 36);
static_assert(offsetof(HostServiceTable, InitializeVar) == 4 * 38);
static_assert(offsetof(HostServiceTable, LookupVar) == 4 * 40);
