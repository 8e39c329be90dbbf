// The panel's own work in the initialize and update routines, and the
// callbacks the host calls while it updates the panel's elements.
#include "../frame/module_exports.h"
#include "../frame/truncation.h"
#include "../frame/zero_tests.h"
#include "autothrottle_arming.h"
#include "display_format.h"
#include "torvik.h"

namespace {
StringElement* const RecolourOrder[] = {&SpeedDisplay, &AltitudeDisplay, &HeadingDisplay, &VerticalSpeedDisplay};

// Altitude, level and yaw are served by LookupVar alone.
ModuleVar* const InitializedVars[] = {&AltModeVar,
                                      &NavModeVar,
                                      &HdgModeVar,
                                      &AprModeVar,
                                      &KtsModeVar,
                                      &MachModeVar,
                                      &BcModeVar,
                                      &IasValueVar,
                                      &MachValueVar,
                                      &HeadingValueVar,
                                      &VerticalSpeedValueVar,
                                      &AutopilotMasterVar,
                                      &AutothrottleVar};

// Each lamp shows while its mode variable is non-zero, in this order.
struct LampRule {
    ModuleVar* Mode;
    StaticImageElement* Lamp;
};
constexpr LampRule LampRules[] = {{&NavModeVar, &NavLamp}, {&KtsModeVar, &KtsLamp}, {&HdgModeVar, &HdgLamp},
                                  {&AprModeVar, &AprLamp}, {&BcModeVar, &BcLamp},   {&MachModeVar, &MachLamp},
                                  {&AltModeVar, &AltLamp}, {&LvlModeVar, &LvlLamp}, {&YawModeVar, &YawLamp}};

void Recolour(uint32_t colour)
{
    for (StringElement* display : RecolourOrder) {
        display->TextColour = colour;
        Host().TouchElement(display);
        Host().BeginElementChange(display);
        Host().EndElementChange(display);
    }
}

[[gnu::always_inline]] inline void WriteIntegerOf(ModuleVar& var, const StringElement& display,
                                                  const NumberFormat& format)
{
    Host().LookupVar(&var);
    WriteInteger(display, format, TruncateToInt32(var.Value));
}
} // namespace

void ArmAutothrottleIfOff() { ArmAutothrottleIfOffInline(); }

void InitializeAdditions()
{
    for (ModuleVar* var : InitializedVars)
        Host().InitializeVar(var);
    Host().LookupVar(&AutothrottleVar);
    ArmAutothrottleIfOff();
}

void UpdateAdditions()
{
    RefreshDisplayLighting();
    RefreshLamps();
}

// Recolours only when the master's state differs from the displays', so the
// twelve element calls happen on a change, never on every update.
void RefreshDisplayLighting()
{
    Host().LookupVar(&AutopilotMasterVar);
    const bool masterOn = !IsExactZero(AutopilotMasterVar.Value);
    if (masterOn && DisplaysLit == 0) {
        DisplaysLit = 1;
        Recolour(LitTextColour);
    } else if (!masterOn && DisplaysLit == 1) {
        DisplaysLit = 0;
        Recolour(UnlitTextColour);
    }
}

// Written on every update, whether or not the mode changed.
void RefreshLamps()
{
    for (const LampRule& rule : LampRules) {
        Host().LookupVar(rule.Mode);
        uint32_t& flags = rule.Lamp->Header.RenderFlags;
        flags = (flags & ~ImageHiddenFlag) | (IsExactZero(rule.Mode->Value) ? ImageHiddenFlag : 0);
    }
}

void WriteIasText() { WriteInteger(SpeedDisplay, IasFormat, TruncateToInt32(IasValueVar.Value)); }
void WriteMachText() { WriteDecimal(SpeedDisplay, MachFormat, MachValueVar.Value); }

void RefreshSpeedText()
{
    if (SpeedDisplayMode != 0) {
        Host().LookupVar(&MachValueVar);
        WriteMachText();
    } else {
        Host().LookupVar(&IasValueVar);
        WriteIasText();
    }
}

// The host fills this icon's BoundVar with variable 124 itself.
double GAUGE_CALL AutothrottleSwitchValue(ModuleVar* boundVar) { return boundVar->Value; }

// This icon binds no variable: it shows the autopilot master.
double GAUGE_CALL AutopilotSwitchValue(ModuleVar* boundVar)
{
    Host().LookupVar(&AutopilotMasterVar);
    boundVar->Value = AutopilotMasterVar.Value;
    return boundVar->Value;
}

double GAUGE_CALL SpeedDisplayText(double hostValue)
{
    RefreshSpeedText();
    return hostValue;
}

double GAUGE_CALL HeadingDisplayText(double hostValue)
{
    WriteIntegerOf(HeadingValueVar, HeadingDisplay, HeadingFormat);
    return hostValue;
}

double GAUGE_CALL VerticalSpeedDisplayText(double hostValue)
{
    WriteIntegerOf(VerticalSpeedValueVar, VerticalSpeedDisplay, VerticalSpeedFormat);
    return hostValue;
}

double GAUGE_CALL AltitudeDisplayText(double hostValue)
{
    WriteIntegerOf(AltitudeValueVar, AltitudeDisplay, AltitudeFormat);
    return hostValue;
}
