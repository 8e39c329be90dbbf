// selvane: a three-digit course readout of host variable 45. The host draws
// the text and sends the course-stepping key events named in the mouse table;
// the module's only code of its own is CourseDisplayText.
#include "../frame/display_text.h"
#include "../frame/gauge_routines.h"
#include "../frame/truncation.h"

extern "C" __declspec(dllimport) int __cdecl wsprintfA(char* out, const char* format, ...);

namespace {
double GAUGE_CALL CourseDisplayText(double hostValue);

extern StaticImageElement CourseBackground;
extern MouseRect CourseMouseTable[];

constexpr GaugeFrame CourseFrame = {
    .Gauge = &ModuleGauge,
    .Root = &CourseBackground,
    .MouseTable = CourseMouseTable,
    .AfterInitialize = nullptr,
    .AfterUpdate = nullptr,
};

constinit FailureRecord CourseFailures[] = {{.FailureId = 1, .FailureMode = 3}, {}};

constinit StringElement CourseDisplay = {
    .Header = {.ElementKind = StringKind,
               .BitmapId = NoBitmap,
               .OwnerGauge = &ModuleGauge,
               .Failures = CourseFailures,
               .RenderFlags = 6},
    .BoundVars = {{.VarId = 45}, {}, {}},
    .TextCallback = CourseDisplayText,
    .BoxWidth = 50,
    .BoxHeight = 20,
    .TextColour = 0x0000FFFF,
    .ThirdColour = 0x005C5C5C,
    .FontFace = "Courier New",
    .FontWeight = 400,
    .FontCharset = 1,
    .TextLayout = CentredSingleLine,
    .CharCount = 3,
};

constinit ElementHeader* CourseChildren[] = {&CourseDisplay.Header, nullptr};

constinit StaticImageElement CourseBackground = {
    .Header = {.ElementKind = StaticImageKind,
               .BitmapId = 4096,
               .OwnerGauge = &ModuleGauge,
               .Children = CourseChildren,
               .RenderFlags = 1},
};

constinit ElementHeader* CourseElements[] = {&CourseBackground.Header, nullptr};

// An outer region with no box, the gauge-sized region with the help id, and
// its two halves; the host sends the key event of the half clicked.
constinit MouseRect CourseMouseTable[] = {
    {.RectKind = MouseRegionOpen},
    {.RectKind = MouseRegionOpen, .BoxWidth = 50, .BoxHeight = 20, .HelpId = 0xA42E},
    {.RectKind = MouseChild,
     .BoxWidth = 25,
     .BoxHeight = 20,
     .CursorCode = 2,
     .ClickFlags = 0x20200000,
     .KeyEventId = 0x1007E},
    {.RectKind = MouseChild,
     .BoxX = 25,
     .BoxWidth = 25,
     .BoxHeight = 20,
     .CursorCode = 1,
     .ClickFlags = 0x20200000,
     .KeyEventId = 0x1007F},
    {.RectKind = MouseRegionClose},
    {.RectKind = MouseRegionClose},
    {.RectKind = MouseTableEnd},
};

// wsprintfA writes at most 1024 characters and the terminating zero.
constexpr int WsprintfCapacity = 1025;

// Called by the host with the current value of variable 45.
double GAUGE_CALL CourseDisplayText(double hostValue)
{
    char text[WsprintfCapacity];
    const int length = wsprintfA(text, "%.3d", TruncateToInt32(hostValue));
    WriteDisplayText(CourseDisplay, text, length);
    return hostValue;
}
} // namespace

constinit GaugeHeader ModuleGauge = GaugeHeaderOf<CourseFrame>("selvane", CourseElements);
