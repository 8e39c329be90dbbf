// The panel's static side: every record the host reads in place, in the
// order the host expects to find them.
#include "../frame/gauge_routines.h"
#include "torvik.h"

namespace {
// The frame is a template argument of the ModuleGauge definition that ends the file, so it has to
// stay a compile-time constant. It and ModuleGauge refer to each other, which works because only
// the address of ModuleGauge is needed here. InitializeAdditions prepares the stand-alone
// variables, and UpdateAdditions refreshes the lighting and then the lamps.
constexpr GaugeFrame PanelFrame = {
    .Gauge = &ModuleGauge,
    .Root = &PanelBackground,
    .MouseTable = PanelMouseTable,
    .AfterInitialize = InitializeAdditions,
    .AfterUpdate = UpdateAdditions,
};

// Lamps, switches, displays and the background all point at this one writable array, so a change
// made through one element is seen by the rest.
constinit FailureRecord PanelFailures[] = {{.FailureId = 1, .FailureMode = 2}, {}};

// Lamps start hidden, so the picture's unlit buttons show until the first update.
constexpr StaticImageElement Lamp(int32_t bitmapId, int32_t x, int32_t y)
{
    // RefreshLamps and OnIasMachButton change only ImageHiddenFlag and leave the other flag bits
    // as set here.
    return {.Header = {.ElementKind = StaticImageKind,
                       .BitmapId = bitmapId,
                       .PosX = x,
                       .PosY = y,
                       .OwnerGauge = &ModuleGauge,
                       .Failures = PanelFailures,
                       .RenderFlags = ImageHiddenFlag | 6}};
}

// A two-state switch: BitmapId lever down, BitmapId + 3 lever up.
constexpr IconElement Switch(int32_t bitmapId, int32_t x, uint32_t varId, IconValueRoutine callback)
{
    // With a ValueFactor of 1.0 the callback's result is not scaled. Both switches sit at y 70,
    // the same y as their mouse buttons.
    return {.Header = {.ElementKind = IconKind,
                       .BitmapId = bitmapId,
                       .PosX = x,
                       .PosY = 70,
                       .OwnerGauge = &ModuleGauge,
                       .Failures = PanelFailures,
                       .RenderFlags = 1},
            .BoundVar = {.VarId = varId},
            .ValueCallback = callback,
            .ValueFactor = 1.0,
            .StateCount = 2};
}

constexpr StringElement Display(int32_t x, uint32_t width, uint32_t firstVar, uint32_t secondVar, TextRoutine callback,
                                uint32_t charCount)
{
    // The text callbacks format the stand-alone variables and hand the host's value back
    // unchanged, so the ids bound here do not choose the text. TextColour has to agree with the
    // initial DisplaysLit, because RefreshDisplayLighting recolours only on a change of state.
    return {.Header = {.ElementKind = StringKind,
                       .BitmapId = NoBitmap,
                       .PosX = x,
                       .PosY = 11,
                       .OwnerGauge = &ModuleGauge,
                       .Failures = PanelFailures,
                       .RenderFlags = 5},
            .BoundVars = {{.VarId = firstVar}, {.VarId = secondVar}, {}},
            .TextCallback = callback,
            .BoxWidth = width,
            .BoxHeight = 20,
            .TextColour = LitTextColour,
            .ThirdColour = 0x0000FFFF,
            .FontFace = "Arial",
            .FontWeight = 400,
            .FontCharset = 1,
            .TextLayout = CentredSingleLine,
            .CharCount = charCount};
}

constexpr MouseRect Button(int32_t x, int32_t y, ClickRoutine handler)
{
    // A button's corner repeats that of its lamp or switch, as with AltLamp and OnAltButton at
    // 456, 7, so move both together.
    return {.RectKind = MouseChild,
            .BoxX = x,
            .BoxY = y,
            .BoxWidth = 35,
            .BoxHeight = 35,
            .CursorCode = 5,
            .ClickFlags = 0x20000000,
            .ClickHandler = handler};
}

// Half of a knob or of the wheel: cursor 2 on the left or upper half, 1 on the other.
constexpr MouseRect Half(int32_t x, int32_t y, int32_t width, int32_t height, int32_t cursor, ClickRoutine handler)
{
    // Two halves must adjoin: the speed knob's left half starts at 40 and is 25 wide, so its right
    // half starts at 65.
    return {.RectKind = MouseChild,
            .BoxX = x,
            .BoxY = y,
            .BoxWidth = width,
            .BoxHeight = height,
            .CursorCode = cursor,
            .ClickFlags = 0x20200000,
            .ClickHandler = handler};
}
} // namespace

// Mode 0 goes with a hidden IasMachLamp. OnIasMachButton flips both together, so a different
// starting value here needs the lamp's starting flag changed too.
constinit int32_t SpeedDisplayMode = 0;
// Starts at 1 because Display gives the text LitTextColour. If the master is off at the first
// update, that update darkens the displays.
constinit uint8_t DisplaysLit = 1;

constinit StaticImageElement AltLamp = Lamp(4720, 456, 7);
// This lamp follows SpeedDisplayMode, not a mode variable, so it is absent from LampRules and only
// OnIasMachButton changes it.
constinit StaticImageElement IasMachLamp = Lamp(4736, 1, 85);
constinit StaticImageElement LvlLamp = Lamp(4752, 415, 47);
constinit StaticImageElement YawLamp = Lamp(4864, 415, 85);
constinit StaticImageElement NavLamp = Lamp(4640, 173, 7);
constinit StaticImageElement HdgLamp = Lamp(4656, 292, 62);
constinit StaticImageElement AprLamp = Lamp(4672, 173, 45);
constinit StaticImageElement BcLamp = Lamp(4688, 170, 81);
constinit StaticImageElement MachLamp = Lamp(4704, 1, 47);
constinit StaticImageElement KtsLamp = Lamp(4624, 1, 7);

// The lever shows variable 124, while the arming test reads AutothrottleVar, which is 123.
constinit IconElement AutothrottleSwitch = Switch(5888, 120, 124, AutothrottleSwitchValue);
// Id 0 binds nothing; the callback stores the master's value in BoundVar itself.
constinit IconElement AutopilotSwitch = Switch(5894, 470, 0, AutopilotSwitchValue);

// Binds both the IAS and the Mach ids, since SpeedDisplayMode can select either quantity at run
// time.
constinit StringElement SpeedDisplay = Display(50, 115, 116, 118, SpeedDisplayText, 6);
constinit StringElement AltitudeDisplay = Display(520, 100, 109, 0, AltitudeDisplayText, 5);
constinit StringElement HeadingDisplay = Display(220, 60, 107, 0, HeadingDisplayText, 3);
constinit StringElement VerticalSpeedDisplay = Display(310, 90, 120, 0, VerticalSpeedDisplayText, 5);

namespace {
// A new element needs an entry here, before the null pointer that ends the list.
constinit ElementHeader* PanelChildren[] = {
    &AltLamp.Header,
    &IasMachLamp.Header,
    &LvlLamp.Header,
    &YawLamp.Header,
    &NavLamp.Header,
    &HdgLamp.Header,
    &AprLamp.Header,
    &BcLamp.Header,
    &MachLamp.Header,
    &KtsLamp.Header,
    &AutothrottleSwitch.Header,
    &AutopilotSwitch.Header,
    &SpeedDisplay.Header,
    &AltitudeDisplay.Header,
    &HeadingDisplay.Header,
    &VerticalSpeedDisplay.Header,
    nullptr,
};
} // namespace

constinit StaticImageElement PanelBackground = {
    .Header = {.ElementKind = StaticImageKind,
               .BitmapId = 4096,
               .OwnerGauge = &ModuleGauge,
               .Children = PanelChildren,
               .Failures = PanelFailures,
               .RenderFlags = 1},
};

namespace {
// Only the background is listed; the lamps, switches and displays are reached through its
// Children.
constinit ElementHeader* PanelElements[] = {&PanelBackground.Header, nullptr};
} // namespace

// Each stand-alone record starts on an 8-byte boundary, as the host's own
// records do; the build keeps them in this order.
alignas(8) constinit ModuleVar AutopilotMasterVar = {.VarId = 103};
alignas(8) constinit ModuleVar AltModeVar = {.VarId = 108};
alignas(8) constinit ModuleVar NavModeVar = {.VarId = 105};
alignas(8) constinit ModuleVar HdgModeVar = {.VarId = 106};
alignas(8) constinit ModuleVar HeadingValueVar = {.VarId = 107};
alignas(8) constinit ModuleVar AprModeVar = {.VarId = 112};
alignas(8) constinit ModuleVar BcModeVar = {.VarId = 113};
// RefreshSpeedText looks this up only in mode 0. A KTS click in mode 1 therefore writes the value
// kept from the last lookup.
alignas(8) constinit ModuleVar IasValueVar = {.VarId = 116};
alignas(8) constinit ModuleVar KtsModeVar = {.VarId = 115};
alignas(8) constinit ModuleVar MachModeVar = {.VarId = 117};
alignas(8) constinit ModuleVar MachValueVar = {.VarId = 118};
alignas(8) constinit ModuleVar VerticalSpeedValueVar = {.VarId = 120};
alignas(8) constinit ModuleVar AltitudeValueVar = {.VarId = 109};
alignas(8) constinit ModuleVar LvlModeVar = {.VarId = 104};
alignas(8) constinit ModuleVar YawModeVar = {.VarId = 114};
// Looked up at initialization and by the KTS and autothrottle clicks; the MACH click tests
// whatever value those left.
alignas(8) constinit ModuleVar AutothrottleVar = {.VarId = 123};

// The click areas must stay between the opening and closing region records, with the table end
// last.
constinit MouseRect PanelMouseTable[] = {
    {.RectKind = MouseRegionOpen, .HelpId = 0xA402},
    Button(1, 7, OnKtsButton),
    Button(173, 7, OnNavButton),
    Button(292, 62, OnHdgButton),
    Button(173, 45, OnAprButton),
    Button(170, 81, OnBcButton),
    Button(1, 47, OnMachButton),
    Button(456, 7, OnAltButton),
    Button(120, 70, OnAutothrottleSwitch),
    Button(1, 85, OnIasMachButton),
    Button(415, 85, OnYawButton),
    Button(415, 47, OnLvlButton),
    Half(40, 60, 25, 45, 2, OnSpeedKnobLeft),
    Half(65, 60, 25, 45, 1, OnSpeedKnobRight),
    Half(220, 60, 25, 45, 2, OnHeadingKnobLeft),
    Half(245, 60, 25, 45, 1, OnHeadingKnobRight),
    Half(381, 58, 15, 30, 2, OnPitchWheelUpper),
    Half(381, 88, 15, 30, 1, OnPitchWheelLower),
    Half(561, 56, 50, 50, 2, OnAltitudeKnobLeft),
    Half(611, 56, 50, 50, 1, OnAltitudeKnobRight),
    Button(470, 70, OnAutopilotSwitch),
    {.RectKind = MouseRegionClose},
    {.RectKind = MouseTableEnd},
};

constinit GaugeHeader ModuleGauge = GaugeHeaderOf<PanelFrame>("TAVO_TORVIK", PanelElements);
