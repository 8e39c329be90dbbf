// Gauges as other authors built theirs, on the C runtime with its start-up,
// for the host's faces of gauges it cannot run. One source, three modules,
// chosen by FACE_MODULE:
// - kinds.gau: a gauge whose tree holds element kinds 1 and 5, which other
//   hosts draw and ours does not run; their records after the common header
//   are this file's own, as any author's would be.
// - pair.gau: a module of two gauges, "left" and "right".
// - refusing.gau: the same two gauges in a module whose entry refuses to load.
#include <windows.h>

#include <cstdlib>

#include "frame/services.h"

#define FACE_KINDS 1
#define FACE_PAIR 2
#define FACE_REFUSING 3

extern "C" {
extern GaugeImport ImportTable;
}

namespace {

HostServiceTable& Host() { return *ImportTable.Services; }

// Made by DllMain on attach, as the era's gauges kept their state.
char* scratch = nullptr;

constexpr int32_t GroundBitmap = 100;
constexpr int32_t LampBitmap = 101;
constexpr int32_t IconFirstBitmap = 102; // and 105 for its second state
constexpr int32_t ForeignBitmap = 103;
constexpr int32_t SecondGroundBitmap = 110;

// The seven routines of the gauge whose ground is `Ground`: its element list
// handed to the host's services, as every gauge here does.
template <StaticImageElement* Ground>
uint32_t GAUGE_CALL Query()
{
    return Host().QueryElementList(&Ground->Header);
}
template <StaticImageElement* Ground>
void GAUGE_CALL Install(uint32_t hostValue)
{
    Host().InstallElementList(&Ground->Header, hostValue);
}
template <StaticImageElement* Ground>
void GAUGE_CALL Initialize()
{
    Host().InitializeElementList(&Ground->Header);
}
template <StaticImageElement* Ground>
void GAUGE_CALL Update()
{
    Host().UpdateElementList(&Ground->Header);
}
template <StaticImageElement* Ground>
void GAUGE_CALL Generate(uint32_t hostValue)
{
    Host().GenerateElementList(&Ground->Header, hostValue);
}
template <StaticImageElement* Ground>
void GAUGE_CALL Draw()
{
    Host().DrawElementList(&Ground->Header);
}
template <StaticImageElement* Ground>
void GAUGE_CALL Kill()
{
    Host().KillElementList(&Ground->Header);
}

template <StaticImageElement* Ground>
constexpr GaugeHeader GaugeOf(const char* name, ElementHeader** elements)
{
    return {.HeaderTag = 610,
            .GaugeName = name,
            .ElementList = elements,
            .OnQuery = Query<Ground>,
            .OnInstall = Install<Ground>,
            .OnInitialize = Initialize<Ground>,
            .OnUpdate = Update<Ground>,
            .OnGenerate = Generate<Ground>,
            .OnDraw = Draw<Ground>,
            .OnKill = Kill<Ground>};
}

#if FACE_MODULE == FACE_KINDS

// A needle, as another host draws one: turned about its pivot by the value
// its callback returns. Only the common header is the frame's.
struct NeedleElement {
    ElementHeader Header;
    int32_t PivotX = 0, PivotY = 0;
    ModuleVar BoundVar;
    double(GAUGE_CALL* AngleCallback)(ModuleVar*) = nullptr;
    uint32_t Spare[6] = {};
};
constexpr uint32_t NeedleKind = 1;

// A moving map, as another host draws one: a scale and its layers.
struct MapElement {
    ElementHeader Header;
    uint32_t Scale = 0;
    uint32_t Layers[8] = {};
};
constexpr uint32_t MapKind = 5;

double GAUGE_CALL Angle(ModuleVar* var) { return var->Value * 2.0; }
double GAUGE_CALL Shows(ModuleVar*) { return 1.0; }
double GAUGE_CALL Says(double value) { return value; }

extern GaugeHeader kindsGauge;
StaticImageElement litLamp = {
    .Header = {.ElementKind = StaticImageKind,
               .BitmapId = LampBitmap,
               .PosX = 2,
               .PosY = 2,
               .OwnerGauge = &kindsGauge,
               .RenderFlags = 6},
};
StaticImageElement darkLamp = {
    .Header = {.ElementKind = StaticImageKind,
               .BitmapId = LampBitmap,
               .PosX = 16,
               .PosY = 2,
               .OwnerGauge = &kindsGauge,
               .RenderFlags = ImageHiddenFlag | 6},
};
IconElement lever = {
    .Header = {.ElementKind = IconKind, .BitmapId = IconFirstBitmap, .PosX = 30, .PosY = 2, .OwnerGauge = &kindsGauge},
    .BoundVar = {},
    .ValueCallback = Shows,
    .ValueFactor = 1.0,
    .StateCount = 2,
};
StringElement readout = {
    .Header = {.ElementKind = StringKind, .BitmapId = NoBitmap, .PosX = 2, .PosY = 20, .OwnerGauge = &kindsGauge},
    .BoundVars = {{.VarId = 45}, {}, {}},
    .TextCallback = Says,
    .BoxWidth = 60,
    .BoxHeight = 10,
    .TextColour = 0x0000FFFF,
    .FontFace = "Arial",
    .FontWeight = 400,
    .TextLayout = CentredSingleLine,
    .CharCount = 4,
};
NeedleElement needle = {
    .Header = {.ElementKind = NeedleKind, .BitmapId = ForeignBitmap, .PosX = 2, .PosY = 12, .OwnerGauge = &kindsGauge},
    .PivotX = 10,
    .PivotY = 3,
    .BoundVar = {.VarId = 45},
    .AngleCallback = Angle,
};
MapElement map = {
    .Header = {.ElementKind = MapKind, .BitmapId = ForeignBitmap, .PosX = 40, .PosY = 14, .OwnerGauge = &kindsGauge},
    .Scale = 4,
    .Layers = {1, 2, 3},
};
ElementHeader* groundChildren[] = {&litLamp.Header, &darkLamp.Header, &lever.Header, &readout.Header,
                                   &needle.Header,  &map.Header,      nullptr};
StaticImageElement ground = {
    .Header = {.ElementKind = StaticImageKind,
               .BitmapId = GroundBitmap,
               .OwnerGauge = &kindsGauge,
               .Children = groundChildren,
               .RenderFlags = 1},
};
ElementHeader* kindsElements[] = {&ground.Header, nullptr};

GaugeHeader kindsGauge = GaugeOf<&ground>("kinds", kindsElements);

#else

// Two gauges, each a ground with a lamp lit over it.
extern GaugeHeader leftGauge, rightGauge;

constexpr StaticImageElement Image(int32_t bitmap, int32_t x, int32_t y, GaugeHeader* owner, uint32_t flags,
                                   ElementHeader** children = nullptr)
{
    return {.Header = {.ElementKind = StaticImageKind,
                       .BitmapId = bitmap,
                       .PosX = x,
                       .PosY = y,
                       .OwnerGauge = owner,
                       .Children = children,
                       .RenderFlags = flags}};
}

StaticImageElement leftLamp = Image(LampBitmap, 2, 2, &leftGauge, 6);
ElementHeader* leftChildren[] = {&leftLamp.Header, nullptr};
StaticImageElement leftGround = Image(GroundBitmap, 0, 0, &leftGauge, 1, leftChildren);
StaticImageElement rightLamp = Image(LampBitmap, 20, 8, &rightGauge, 6);
ElementHeader* rightChildren[] = {&rightLamp.Header, nullptr};
StaticImageElement rightGround = Image(SecondGroundBitmap, 0, 0, &rightGauge, 1, rightChildren);
ElementHeader* leftElements[] = {&leftGround.Header, nullptr};
ElementHeader* rightElements[] = {&rightGround.Header, nullptr};

GaugeHeader leftGauge = GaugeOf<&leftGround>("left", leftElements);
GaugeHeader rightGauge = GaugeOf<&rightGround>("right", rightElements);

#endif

void GAUGE_CALL Nothing() {}

} // namespace

extern "C" {

#if FACE_MODULE == FACE_KINDS
ModuleLinkage Linkage = {
    .LinkageTag = 0x13,
    .InitRoutine = Nothing,
    .DeinitRoutine = Nothing,
    .GaugeList = {&kindsGauge, nullptr},
};
#else
// The frame's record lists one gauge; a module of several lists them all,
// the list running on past the record's end to its null.
struct LinkageOfTwo {
    uint32_t LinkageTag;
    ModuleRoutine InitRoutine, DeinitRoutine;
    uint32_t HostWords[3];
    GaugeHeader* GaugeList[3];
};
LinkageOfTwo Linkage = {
    .LinkageTag = 0x13,
    .InitRoutine = Nothing,
    .DeinitRoutine = Nothing,
    .HostWords = {},
    .GaugeList = {&leftGauge, &rightGauge, nullptr},
};
#endif

GaugeImport ImportTable = {.ImportId = 0x0F};

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(module);
        scratch = static_cast<char*>(std::malloc(64));
        // This one wants what no host gives it, and says so the way a DLL does.
        return FACE_MODULE != FACE_REFUSING && scratch != nullptr;
    }
    if (reason == DLL_PROCESS_DETACH) {
        std::free(scratch);
        scratch = nullptr;
    }
    return TRUE;
}
}
