// The seven gauge routines, written once for every gauge. A module describes
// its gauge in a constexpr GaugeFrame and builds its header with
// GaugeHeaderOf<itsFrame>; the host then calls the routines in this order:
// install, initialize, then update, generate and draw any number of times,
// kill last, and query whenever it likes.
#pragma once

#include "module_exports.h"

struct GaugeFrame {
    GaugeHeader* Gauge;
    StaticImageElement* Root;
    MouseRect* MouseTable;
    // A gauge's own work, run after the host has initialized or updated the
    // element list; null where the gauge adds nothing.
    void (*AfterInitialize)();
    void (*AfterUpdate)();
};

template <const GaugeFrame& Frame>
uint32_t GAUGE_CALL OnQuery()
{
    return Host().QueryElementList(&Frame.Root->Header);
}

template <const GaugeFrame& Frame>
void GAUGE_CALL OnInstall(uint32_t hostValue)
{
    Host().InstallElementList(&Frame.Root->Header, hostValue);
    // The host fills LoadedImage during the call above, not before.
    void* const imageWord = static_cast<char*>(Frame.Root->LoadedImage) + 4;
    Host().InstallMouseList(Frame.MouseTable, Frame.Gauge, imageWord);
    Host().RegisterMouseList(Frame.MouseTable, Frame.Gauge);
}

template <const GaugeFrame& Frame>
void GAUGE_CALL OnInitialize()
{
    Host().InitializeElementList(&Frame.Root->Header);
    if constexpr (Frame.AfterInitialize != nullptr) Frame.AfterInitialize();
}

template <const GaugeFrame& Frame>
void GAUGE_CALL OnUpdate()
{
    Host().UpdateElementList(&Frame.Root->Header);
    if constexpr (Frame.AfterUpdate != nullptr) Frame.AfterUpdate();
}

template <const GaugeFrame& Frame>
void GAUGE_CALL OnGenerate(uint32_t hostValue)
{
    Host().GenerateElementList(&Frame.Root->Header, hostValue);
}

template <const GaugeFrame& Frame>
void GAUGE_CALL OnDraw()
{
    Host().DrawElementList(&Frame.Root->Header);
}

template <const GaugeFrame& Frame>
void GAUGE_CALL OnKill()
{
    Host().UnregisterMouseList(Frame.MouseTable, Frame.Gauge);
    Host().KillElementList(&Frame.Root->Header);
}

// The gauge header of a gauge described by `Frame`: its name, its element
// list and the seven routines above, in the order the host calls them by.
template <const GaugeFrame& Frame>
constexpr GaugeHeader GaugeHeaderOf(const char* name, ElementHeader** elementList)
{
    return {
        .HeaderTag = 610,
        .GaugeName = name,
        .ElementList = elementList,
        .OnQuery = OnQuery<Frame>,
        .OnInstall = OnInstall<Frame>,
        .OnInitialize = OnInitialize<Frame>,
        .OnUpdate = OnUpdate<Frame>,
        .OnGenerate = OnGenerate<Frame>,
        .OnDraw = OnDraw<Frame>,
        .OnKill = OnKill<Frame>,
        .HeaderParam = 100,
    };
}
