// The autothrottle step that the initialize routine and the KTS, MACH and
// AUTO THROT clicks share. It belongs to the refresh, which the controls
// build on: the controls call down into it, never the other way round.
#pragma once

#include "../frame/module_exports.h"
#include "../frame/zero_tests.h"
#include "torvik.h"

// Sends 0x10144 with value 1 while the autothrottle, as last refreshed, is
// off. Inlined only into the dearest click (OnMachButton), which would
// otherwise pay for the call.
[[gnu::always_inline]] inline void ArmAutothrottleIfOffInline()
{
    if (IsTruncatedZero(AutothrottleVar.Value)) Host().TriggerKeyEvent(0x10144, 1);
}

// The same, out of line, for everyone else; defined in panel_refresh.cpp.
void ArmAutothrottleIfOff();
