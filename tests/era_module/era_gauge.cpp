// A vertical-speed readout written as gauges were written before ours: the C
// runtime starts the DLL and runs the global constructors, DllMain takes its
// memory from the heap, and the number is formatted by msvcrt's _snprintf,
// floating point and all. Only the records are ours.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/services.h"

extern "C" {
extern ModuleLinkage Linkage;
extern GaugeImport ImportTable;
}

namespace {

constexpr std::size_t ScratchBytes = 64;
constexpr uint32_t VerticalSpeedVar = 120;
constexpr uint32_t ReadoutChars = 7;
constexpr uint32_t LevelOffEvent = 0x10054;

// Made by DllMain on attach, freed on detach.
char* scratch = nullptr;

// Built by a global constructor, so the runtime's start-up must have run
// before the first text is formatted.
struct ReadoutFormat {
    char* Text;
    ReadoutFormat()
    {
        Text = static_cast<char*>(std::malloc(8));
        if (Text != nullptr) std::strcpy(Text, "%+7.0f");
    }
};
ReadoutFormat readoutFormat;

HostServiceTable& Host() { return *ImportTable.Services; }

double GAUGE_CALL ReadoutText(double hostValue);
uint32_t GAUGE_CALL ReadoutClicked(uint32_t, uint32_t);

extern GaugeHeader eraGauge;

StringElement readout = {
    .Header = {.ElementKind = StringKind, .BitmapId = NoBitmap, .PosX = 4, .PosY = 2, .OwnerGauge = &eraGauge},
    .BoundVars = {{.VarId = VerticalSpeedVar}, {}, {}},
    .TextCallback = ReadoutText,
    .BoxWidth = 62,
    .BoxHeight = 20,
    .TextColour = 0x0000FF00,
    .ThirdColour = 0x00102438,
    .FontFace = "Courier New",
    .FontWeight = 700,
    .TextLayout = CentredSingleLine,
    .CharCount = ReadoutChars,
};
ElementHeader* groundChildren[] = {&readout.Header, nullptr};
StaticImageElement ground = {
    .Header = {.ElementKind = StaticImageKind,
               .BitmapId = 100,
               .OwnerGauge = &eraGauge,
               .Children = groundChildren,
               .RenderFlags = 1},
};
ElementHeader* elements[] = {&ground.Header, nullptr};

MouseRect mouseTable[] = {
    {.RectKind = MouseRegionOpen, .BoxWidth = 70, .BoxHeight = 24},
    {.RectKind = MouseChild, .BoxWidth = 70, .BoxHeight = 24, .CursorCode = 1, .ClickHandler = ReadoutClicked},
    {.RectKind = MouseRegionClose},
    {.RectKind = MouseTableEnd},
};

uint32_t GAUGE_CALL Query() { return Host().QueryElementList(&ground.Header); }

void GAUGE_CALL Install(uint32_t hostValue)
{
    Host().InstallElementList(&ground.Header, hostValue);
    Host().InstallMouseList(mouseTable, &eraGauge, static_cast<char*>(ground.LoadedImage) + 4);
    Host().RegisterMouseList(mouseTable, &eraGauge);
}

void GAUGE_CALL Initialize() { Host().InitializeElementList(&ground.Header); }
void GAUGE_CALL Update() { Host().UpdateElementList(&ground.Header); }
void GAUGE_CALL Generate(uint32_t hostValue) { Host().GenerateElementList(&ground.Header, hostValue); }
void GAUGE_CALL Draw() { Host().DrawElementList(&ground.Header); }

void GAUGE_CALL Kill()
{
    Host().UnregisterMouseList(mouseTable, &eraGauge);
    Host().KillElementList(&ground.Header);
}

void GAUGE_CALL Nothing() {}

// The readout shows whole feet per minute, signed; a number wider than the
// readout shows as dashes.
double GAUGE_CALL ReadoutText(double hostValue)
{
    char* const out = readout.TextBuffer;
    if (out == nullptr) return hostValue;
    if (scratch == nullptr || readoutFormat.Text == nullptr) {
        out[0] = '\0';
        return hostValue;
    }
    // msvcrt's _snprintf leaves the text unterminated when it does not fit.
    const int length = _snprintf(scratch, ScratchBytes - 1, readoutFormat.Text, hostValue);
    scratch[ScratchBytes - 1] = '\0';
    if (length < 0 || static_cast<uint32_t>(length) > ReadoutChars) {
        std::memset(out, '-', ReadoutChars);
        out[ReadoutChars] = '\0';
    } else {
        std::memcpy(out, scratch, static_cast<std::size_t>(length) + 1);
    }
    return hostValue;
}

// A click levels the aircraft: vertical speed hold at zero.
uint32_t GAUGE_CALL ReadoutClicked(uint32_t, uint32_t)
{
    Host().TriggerKeyEvent(LevelOffEvent, 0);
    return 1;
}

GaugeHeader eraGauge = {
    .HeaderTag = 610,
    .GaugeName = "era",
    .ElementList = elements,
    .OnQuery = Query,
    .OnInstall = Install,
    .OnInitialize = Initialize,
    .OnUpdate = Update,
    .OnGenerate = Generate,
    .OnDraw = Draw,
    .OnKill = Kill,
    .HeaderParam = 100,
};

} // namespace

extern "C" {
ModuleLinkage Linkage = {
    .LinkageTag = 0x13,
    .InitRoutine = Nothing,
    .DeinitRoutine = Nothing,
    .GaugeList = {&eraGauge, nullptr},
};

GaugeImport ImportTable = {.ImportId = 0x0F};

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(module);
        scratch = static_cast<char*>(std::malloc(ScratchBytes));
        return scratch != nullptr;
    }
    if (reason == DLL_PROCESS_DETACH) {
        std::free(scratch);
        scratch = nullptr;
    }
    return TRUE;
}
}
