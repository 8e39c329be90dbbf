// torvik: an airliner-style autopilot mode control panel, 661 x 140 pixels.
// The records live in panel_records.cpp; the click handlers in
// panel_controls.cpp; the per-update refresh and the element callbacks in
// panel_refresh.cpp.
#pragma once

#include "../frame/records.h"

// Elements.
extern StaticImageElement PanelBackground;
extern StaticImageElement AltLamp, IasMachLamp, LvlLamp, YawLamp, NavLamp, HdgLamp, AprLamp, BcLamp, MachLamp, KtsLamp;
extern IconElement AutothrottleSwitch, AutopilotSwitch;
extern StringElement SpeedDisplay, AltitudeDisplay, HeadingDisplay, VerticalSpeedDisplay;

// Stand-alone module variables, refreshed only through LookupVar.
extern ModuleVar AutopilotMasterVar, AltModeVar, NavModeVar, HdgModeVar, HeadingValueVar, AprModeVar, BcModeVar,
    IasValueVar, KtsModeVar, MachModeVar, MachValueVar, VerticalSpeedValueVar, AltitudeValueVar, LvlModeVar, YawModeVar,
    AutothrottleVar;

extern MouseRect PanelMouseTable[];

// Gauge state. SpeedDisplayMode: 0 shows the indicated airspeed, 1 the Mach
// number; written only by OnIasMachButton. DisplaysLit: whether the displays
// carry LitTextColour; owned by RefreshDisplayLighting.
extern int32_t SpeedDisplayMode;
extern uint8_t DisplaysLit;
inline constexpr uint32_t LitTextColour = 0x0000FFFF;
inline constexpr uint32_t UnlitTextColour = 0x00000000;

// Mouse handlers, in mouse-table order.
uint32_t GAUGE_CALL OnKtsButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnNavButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnHdgButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnAprButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnBcButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnMachButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnAltButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnAutothrottleSwitch(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnIasMachButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnYawButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnLvlButton(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnSpeedKnobLeft(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnSpeedKnobRight(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnHeadingKnobLeft(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnHeadingKnobRight(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnPitchWheelUpper(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnPitchWheelLower(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnAltitudeKnobLeft(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnAltitudeKnobRight(uint32_t, uint32_t);
uint32_t GAUGE_CALL OnAutopilotSwitch(uint32_t, uint32_t);

// Icon value callbacks.
double GAUGE_CALL AutothrottleSwitchValue(ModuleVar* boundVar);
double GAUGE_CALL AutopilotSwitchValue(ModuleVar* boundVar);

// Text callbacks.
double GAUGE_CALL SpeedDisplayText(double hostValue);
double GAUGE_CALL HeadingDisplayText(double hostValue);
double GAUGE_CALL VerticalSpeedDisplayText(double hostValue);
double GAUGE_CALL AltitudeDisplayText(double hostValue);

// The gauge's own work after the host's initialize and update of the element list.
void InitializeAdditions();
void UpdateAdditions();
void RefreshDisplayLighting();
void RefreshLamps();

// Write SpeedDisplay's text from the variable's value as last refreshed:
// the IAS truncated with "%3d", the Mach number with "%3.2f".
void WriteIasText();
void WriteMachText();
// Refreshes the quantity SpeedDisplayMode names and writes it.
void RefreshSpeedText();
