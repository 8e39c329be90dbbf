// The panel's twenty click handlers. Each reads the simulator only through
// LookupVar, changes it only through key events, and returns 1.
#include "../frame/module_exports.h"
#include "../frame/zero_tests.h"
#include "autothrottle_arming.h"
#include "torvik.h"

namespace {
// The seven mode buttons that use the exact test.
uint32_t ToggleMode(ModuleVar& mode, uint32_t engageEvent, uint32_t disengageEvent)
{
    Host().LookupVar(&mode);
    Host().TriggerKeyEvent(IsExactZero(mode.Value) ? engageEvent : disengageEvent, 0);
    return 1;
}

// KTS and MACH: engaging shows the mode's own quantity, as last refreshed,
// whatever SpeedDisplayMode says. Inlined, so that the dearest click, which
// writes the display and arms the autothrottle too, pays for no arguments
// and no indirect call.
[[gnu::always_inline]] inline void ToggleSpeedMode(ModuleVar& mode, uint32_t engageEvent, uint32_t disengageEvent,
                                                   void (*writeSpeed)())
{
    Host().LookupVar(&mode);
    if (IsTruncatedZero(mode.Value)) {
        Host().TriggerKeyEvent(engageEvent, 0);
        Host().BeginElementChange(&SpeedDisplay);
        writeSpeed();
        Host().EndElementChange(&SpeedDisplay);
    } else {
        Host().TriggerKeyEvent(disengageEvent, 0);
    }
}

uint32_t Send(uint32_t eventId)
{
    Host().TriggerKeyEvent(eventId, 0);
    return 1;
}
} // namespace

uint32_t GAUGE_CALL OnKtsButton(uint32_t, uint32_t)
{
    ToggleSpeedMode(KtsModeVar, 0x1022D, 0x1022E, WriteIasText);
    Host().LookupVar(&AutothrottleVar);
    ArmAutothrottleIfOff();
    return 1;
}

uint32_t GAUGE_CALL OnNavButton(uint32_t, uint32_t) { return ToggleMode(NavModeVar, 0x10113, 0x1011B); }
uint32_t GAUGE_CALL OnHdgButton(uint32_t, uint32_t) { return ToggleMode(HdgModeVar, 0x1010F, 0x10117); }
uint32_t GAUGE_CALL OnAprButton(uint32_t, uint32_t) { return ToggleMode(AprModeVar, 0x1010E, 0x10116); }
uint32_t GAUGE_CALL OnBcButton(uint32_t, uint32_t) { return ToggleMode(BcModeVar, 0x10112, 0x1011A); }

// Tests the autothrottle as last refreshed, not afresh. The dearest click
// of all, so the test is inlined too.
uint32_t GAUGE_CALL OnMachButton(uint32_t, uint32_t)
{
    ToggleSpeedMode(MachModeVar, 0x10230, 0x10231, WriteMachText);
    ArmAutothrottleIfOffInline();
    return 1;
}

uint32_t GAUGE_CALL OnAltButton(uint32_t, uint32_t) { return ToggleMode(AltModeVar, 0x10110, 0x10118); }

uint32_t GAUGE_CALL OnAutothrottleSwitch(uint32_t, uint32_t)
{
    Host().LookupVar(&AutothrottleVar);
    ArmAutothrottleIfOff();
    Host().TriggerKeyEvent(0x10145, 1);
    return 1;
}

// Switches the speed display between IAS and Mach, with its lamp.
uint32_t GAUGE_CALL OnIasMachButton(uint32_t, uint32_t)
{
    if (SpeedDisplayMode == 0) {
        IasMachLamp.Header.RenderFlags &= ~ImageHiddenFlag;
        SpeedDisplayMode = 1;
    } else {
        SpeedDisplayMode = 0;
        IasMachLamp.Header.RenderFlags |= ImageHiddenFlag;
    }
    Host().BeginElementChange(&SpeedDisplay);
    RefreshSpeedText();
    Host().TouchElement(&SpeedDisplay);
    Host().EndElementChange(&SpeedDisplay);
    return 1;
}

uint32_t GAUGE_CALL OnYawButton(uint32_t, uint32_t) { return ToggleMode(YawModeVar, 0x10215, 0x10216); }
uint32_t GAUGE_CALL OnLvlButton(uint32_t, uint32_t) { return ToggleMode(LvlModeVar, 0x10111, 0x10119); }

uint32_t GAUGE_CALL OnSpeedKnobLeft(uint32_t, uint32_t) { return Send(SpeedDisplayMode == 0 ? 0x10169 : 0x1017D); }
uint32_t GAUGE_CALL OnSpeedKnobRight(uint32_t, uint32_t) { return Send(SpeedDisplayMode == 0 ? 0x10168 : 0x1017C); }
uint32_t GAUGE_CALL OnHeadingKnobLeft(uint32_t, uint32_t) { return Send(0x10158); }
uint32_t GAUGE_CALL OnHeadingKnobRight(uint32_t, uint32_t) { return Send(0x10157); }
uint32_t GAUGE_CALL OnPitchWheelUpper(uint32_t, uint32_t) { return Send(0x10167); }
uint32_t GAUGE_CALL OnPitchWheelLower(uint32_t, uint32_t) { return Send(0x10166); }
uint32_t GAUGE_CALL OnAltitudeKnobLeft(uint32_t, uint32_t) { return Send(0x10165); }
uint32_t GAUGE_CALL OnAltitudeKnobRight(uint32_t, uint32_t) { return Send(0x10164); }

// Relights or darkens the displays at once when the host already sees the
// master's new state; otherwise the next update does.
uint32_t GAUGE_CALL OnAutopilotSwitch(uint32_t, uint32_t)
{
    Host().TriggerKeyEvent(0x1002C, 0);
    RefreshDisplayLighting();
    return 1;
}
