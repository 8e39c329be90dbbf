// Byte layouts of every record the host reads in place. The host was built
// with 4-byte packing, so a 64-bit float may sit at an offset that is only a
// multiple of 4; every size and offset below is pinned so that neither the
// module compiler nor the bench compiler can drift from the host's layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calling.h"
#include "record_layout.h"

#pragma pack(push, 4)

// Lays out the records that the host and a module share as a graph the host can follow by address.
// A ModuleLinkage leads to a GaugeHeader, and the header leads to the gauge's routines and its
// list of elements. Each element record begins with an ElementHeader, so a pointer to that header
// stands for the whole element. ModuleVar records sit inside icon and text elements and carry
// values back from the host. Members default to zero or null, with one exception, so a module
// names only the words it sets.
struct GaugeHeader;
struct HostServiceTable;
struct ElementHeader;
struct ModuleVar;

// Called by the host at any time after load; may touch nothing, since the
// service table may not be in place yet.
using ModuleRoutine = void(GAUGE_CALL*)();
// Called by the host, one at a time, in the order the frame documents.
using GaugeRoutine = void(GAUGE_CALL*)();
using GaugeArgRoutine = void(GAUGE_CALL*)(uint32_t hostValue);
using GaugeQueryRoutine = uint32_t(GAUGE_CALL*)();
// Called by the host on a click inside the record's box, between install and kill.
using ClickRoutine = uint32_t(GAUGE_CALL*)(uint32_t, uint32_t);
// Called by the host while it updates an icon; receives the icon's own BoundVar.
using IconValueRoutine = double(GAUGE_CALL*)(ModuleVar* boundVar);
// Called by the host while it updates a text element; writes the text.
using TextRoutine = double(GAUGE_CALL*)(double hostValue);

struct ModuleLinkage {
    uint32_t LinkageTag = 0;
    ModuleRoutine InitRoutine = nullptr;
    ModuleRoutine DeinitRoutine = nullptr;
    // The digits in a HostWord or HostBlock name are its offset in hex. The word must stay even
    // where a module never sets it, because removing it would shift every member after it.
    uint32_t HostWord0C = 0;
    uint32_t HostWord10 = 0;
    uint32_t HostWord14 = 0;
    // Held in the record itself, so the word at 0x18 is the gauge's address and not the address of
    // a list. Linkage fills it with its one gauge and a closing null.
    GaugeHeader* GaugeList[2] = {};
};
static_assert(sizeof(ModuleLinkage) == 32);
static_assert(offsetof(ModuleLinkage, InitRoutine) == 0x04);
static_assert(offsetof(ModuleLinkage, DeinitRoutine) == 0x08);
static_assert(offsetof(ModuleLinkage, HostWord0C) == 0x0C);
// An offset with a name in record_layout.h is also used by code that never includes these structs,
// so a move must be made in both places.
static_assert(offsetof(ModuleLinkage, GaugeList) == record_offset::LinkageGaugeList);

// Filled in by the host rather than the module: Services is null until the host stores its table
// there, and Host() dereferences it without a test.
struct GaugeImport {
    uint32_t ImportId = 0;
    HostServiceTable* Services = nullptr;
    uint32_t ImportEnd[2] = {};
};
static_assert(sizeof(GaugeImport) == 16);
static_assert(offsetof(GaugeImport, Services) == record_offset::ImportServices);
static_assert(offsetof(GaugeImport, ImportEnd) == 0x08);

// GaugeHeaderOf fills this with designated initializers, which C++ accepts only in declaration
// order.
struct GaugeHeader {
    uint32_t HeaderTag = 0;
    const char* GaugeName = nullptr;
    ElementHeader** ElementList = nullptr;
    GaugeQueryRoutine OnQuery = nullptr;
    // Install and generate take one argument word and the other five routines take none. Under
    // stdcall the callee pops its own arguments, so a routine of the wrong type would leave the
    // host's stack pointer off by four bytes.
    GaugeArgRoutine OnInstall = nullptr;
    GaugeRoutine OnInitialize = nullptr;
    GaugeRoutine OnUpdate = nullptr;
    GaugeArgRoutine OnGenerate = nullptr;
    GaugeRoutine OnDraw = nullptr;
    GaugeRoutine OnKill = nullptr;
    uint32_t HostWord28 = 0;
    uint32_t HeaderParam = 0;
    uint32_t HostBlock30[10] = {};
};
static_assert(sizeof(GaugeHeader) == 88);
static_assert(offsetof(GaugeHeader, GaugeName) == record_offset::GaugeName);
static_assert(offsetof(GaugeHeader, ElementList) == record_offset::GaugeElementList);
static_assert(offsetof(GaugeHeader, OnQuery) == record_offset::GaugeOnQuery);
static_assert(offsetof(GaugeHeader, OnInstall) == record_offset::GaugeOnInstall);
static_assert(offsetof(GaugeHeader, OnInitialize) == record_offset::GaugeOnInitialize);
static_assert(offsetof(GaugeHeader, OnUpdate) == record_offset::GaugeOnUpdate);
static_assert(offsetof(GaugeHeader, OnGenerate) == 0x1C);
static_assert(offsetof(GaugeHeader, OnDraw) == 0x20);
static_assert(offsetof(GaugeHeader, OnKill) == 0x24);
static_assert(offsetof(GaugeHeader, HostWord28) == 0x28);
static_assert(offsetof(GaugeHeader, HeaderParam) == 0x2C);
static_assert(offsetof(GaugeHeader, HostBlock30) == 0x30);

struct FailureRecord {
    uint32_t FailureId = 0;
    uint32_t FailureMode = 0;
};
static_assert(sizeof(FailureRecord) == 8);
static_assert(offsetof(FailureRecord, FailureMode) == 0x04);

inline constexpr uint32_t ImageHiddenFlag = 0x40000000;
// BitmapId defaults to 0, not to this, so an element without a bitmap has to set it explicitly.
inline constexpr int32_t NoBitmap = -1;

// ElementKind tells which larger record surrounds this header. Its default, 0, is StaticImageKind,
// so an icon or text element that leaves it out would be taken for a static image.
struct ElementHeader {
    uint32_t ElementKind = 0;
    int32_t BitmapId = 0;
    int32_t PosX = 0;
    int32_t PosY = 0;
    uint32_t HostWord10 = 0;
    uint32_t HostWord14 = 0;
    uint32_t HostWord18 = 0;
    uint32_t HostWord1C = 0;
    GaugeHeader* OwnerGauge = nullptr;
    uint32_t HostWord24 = 0;
    ElementHeader** Children = nullptr;
    FailureRecord* Failures = nullptr;
    uint32_t RenderFlags = 0;
    uint32_t HostWord34 = 0;
    uint32_t HostWord38 = 0;
};
// 15 words of 4 bytes end at 0x3C, where each element kind's own members start. Growing the header
// would move all of them.
static_assert(sizeof(ElementHeader) == 60);
static_assert(offsetof(ElementHeader, ElementKind) == record_offset::ElementKind);
static_assert(offsetof(ElementHeader, BitmapId) == 0x04);
static_assert(offsetof(ElementHeader, PosX) == 0x08);
static_assert(offsetof(ElementHeader, PosY) == 0x0C);
static_assert(offsetof(ElementHeader, HostWord10) == 0x10);
static_assert(offsetof(ElementHeader, OwnerGauge) == 0x20);
static_assert(offsetof(ElementHeader, HostWord24) == 0x24);
static_assert(offsetof(ElementHeader, Children) == record_offset::ElementChildren);
static_assert(offsetof(ElementHeader, Failures) == 0x2C);
static_assert(offsetof(ElementHeader, RenderFlags) == 0x30);
static_assert(offsetof(ElementHeader, HostWord34) == 0x34);
static_assert(offsetof(ElementHeader, HostWord38) == 0x38);

struct ModuleVar {
    uint32_t VarId = 0;
    uint32_t HostWord04 = 0;
    uint32_t HostWord08 = 0;
    // Three words precede it, so it sits at 12. With 8-byte alignment it would move to 16 and the
    // record would grow from 28 bytes to 32. LookupVar writes here, so the record must be in
    // writable memory.
    double Value = 0.0;
    uint8_t HostBlock14[8] = {};
};
static_assert(sizeof(ModuleVar) == record_offset::VarSize);
static_assert(offsetof(ModuleVar, VarId) == record_offset::VarId);
static_assert(offsetof(ModuleVar, HostWord04) == 0x04);
static_assert(offsetof(ModuleVar, HostWord08) == 0x08);
static_assert(offsetof(ModuleVar, Value) == record_offset::VarValue);
static_assert(offsetof(ModuleVar, HostBlock14) == 0x14);

struct StaticImageElement {
    ElementHeader Header;
    // Null until InstallElementList has run. OnInstall adds 4 bytes to it to form the image word,
    // so the mouse list can only be installed afterwards.
    void* LoadedImage = nullptr;
    uint32_t HostBlock40[4] = {};
};
static_assert(sizeof(StaticImageElement) == 80);
static_assert(offsetof(StaticImageElement, LoadedImage) == record_offset::StaticLoadedImage);
static_assert(offsetof(StaticImageElement, HostBlock40) == 0x40);

struct IconElement {
    ElementHeader Header;
    // Embedded by value: its 28 bytes run from 0x3C to 0x58, where ValueCallback follows.
    ModuleVar BoundVar;
    IconValueRoutine ValueCallback = nullptr;
    uint32_t HostWord5C = 0;
    uint32_t HostWord60 = 0;
    // Offset 0x64 is 100, a multiple of 4 but not of 8, so this member too depends on the packing.
    double ValueFactor = 0.0;
    uint32_t HostWord6C = 0;
    uint32_t StateCount = 0;
    uint32_t HostBlock74[5] = {};
};
static_assert(sizeof(IconElement) == 136);
static_assert(offsetof(IconElement, BoundVar) == record_offset::IconBoundVar);
static_assert(offsetof(IconElement, ValueCallback) == record_offset::IconValueCallback);
static_assert(offsetof(IconElement, HostWord5C) == 0x5C);
static_assert(offsetof(IconElement, HostWord60) == 0x60);
static_assert(offsetof(IconElement, ValueFactor) == 0x64);
static_assert(offsetof(IconElement, HostWord6C) == 0x6C);
static_assert(offsetof(IconElement, StateCount) == 0x70);
static_assert(offsetof(IconElement, HostBlock74) == 0x74);

// Includes the closing zero, so a face name has at most 31 characters; a longer literal does not
// compile.
inline constexpr uint32_t FontFaceBytes = 32;

struct StringElement {
    ElementHeader Header;
    ModuleVar BoundVars[3];
    uint32_t HostBlock90[9] = {};
    // Receives only a number, not the element or its variables, so each routine has to know which
    // element it writes to.
    TextRoutine TextCallback = nullptr;
    // WriteDisplayText stores through this without a null test, so it must point at the buffer
    // before any text is written.
    char* TextBuffer = nullptr;
    uint32_t HostWordBC = 0;
    uint32_t BoxWidth = 0;
    uint32_t BoxHeight = 0;
    uint32_t HostWordC8 = 0;
    uint32_t HostWordCC = 0;
    uint32_t TextColour = 0;
    uint32_t SecondColour = 0;
    uint32_t ThirdColour = 0;
    uint32_t HostBlockDC[7] = {};
    char FontFace[FontFaceBytes] = {};
    uint32_t FontWeight = 0;
    uint32_t FontCharset = 0;
    uint32_t TextLayout = 0;
    // Does not count the closing zero. With 5, "12345 " loses its space and fits, while "123456"
    // becomes "-----"; both put the zero at index 5.
    uint32_t CharCount = 0;
    uint32_t HostBlock128[4] = {};
};
static_assert(sizeof(StringElement) == 312);
static_assert(offsetof(StringElement, BoundVars) == record_offset::StringBoundVars);
// The variables lie back to back: 0x3C, then 0x58, then 0x74, ending at 0x90.
static_assert(offsetof(StringElement, BoundVars) + sizeof(ModuleVar) == 0x58);
static_assert(offsetof(StringElement, BoundVars) + 2 * sizeof(ModuleVar) == 0x74);
static_assert(sizeof(StringElement::BoundVars) / sizeof(ModuleVar) == record_offset::StringBoundVarCount);
static_assert(offsetof(StringElement, HostBlock90) == 0x90);
static_assert(offsetof(StringElement, TextCallback) == record_offset::StringTextCallback);
static_assert(offsetof(StringElement, TextBuffer) == record_offset::StringTextBuffer);
static_assert(offsetof(StringElement, HostWordBC) == 0xBC);
static_assert(offsetof(StringElement, BoxWidth) == 0xC0);
static_assert(offsetof(StringElement, BoxHeight) == 0xC4);
static_assert(offsetof(StringElement, HostWordC8) == 0xC8);
static_assert(offsetof(StringElement, TextColour) == 0xD0);
static_assert(offsetof(StringElement, SecondColour) == 0xD4);
static_assert(offsetof(StringElement, ThirdColour) == 0xD8);
static_assert(offsetof(StringElement, HostBlockDC) == 0xDC);
static_assert(offsetof(StringElement, FontFace) == 0xF8);
static_assert(offsetof(StringElement, FontWeight) == 0x118);
static_assert(offsetof(StringElement, FontCharset) == 0x11C);
static_assert(offsetof(StringElement, TextLayout) == 0x120);
static_assert(offsetof(StringElement, CharCount) == record_offset::StringCharCount);
static_assert(offsetof(StringElement, HostBlock128) == 0x128);

// Windows text-drawing flags the displays use.
inline constexpr uint32_t CentredSingleLine = 0x01 | 0x04 | 0x20;

// One entry of a contiguous table, stepped through 44 bytes at a time. RectKind defaults to 0,
// which is MouseTableEnd, so a default record closes the table and an entry that forgets its kind
// would cut it short.
struct MouseRect {
    uint32_t RectKind = 0;
    int32_t BoxX = 0;
    int32_t BoxY = 0;
    int32_t BoxWidth = 0;
    int32_t BoxHeight = 0;
    // The one member here whose default is not zero: an entry that names no cursor carries -1,
    // since 0 would be a different code.
    int32_t CursorCode = -1;
    uint32_t HelpId = 0;
    uint32_t ClickFlags = 0;
    uint32_t KeyEventId = 0;
    // Gets two plain words and no pointer to its MouseRect, so a handler shared between entries is
    // not told by address which one was clicked.
    ClickRoutine ClickHandler = nullptr;
    uint32_t HostWord28 = 0;
};
static_assert(sizeof(MouseRect) == record_offset::MouseRectSize);
static_assert(offsetof(MouseRect, RectKind) == record_offset::MouseRectKind);
static_assert(offsetof(MouseRect, BoxX) == 0x04);
static_assert(offsetof(MouseRect, BoxY) == 0x08);
static_assert(offsetof(MouseRect, BoxWidth) == 0x0C);
static_assert(offsetof(MouseRect, BoxHeight) == 0x10);
static_assert(offsetof(MouseRect, CursorCode) == 0x14);
static_assert(offsetof(MouseRect, HelpId) == 0x18);
static_assert(offsetof(MouseRect, ClickFlags) == 0x1C);
static_assert(offsetof(MouseRect, KeyEventId) == 0x20);
static_assert(offsetof(MouseRect, ClickHandler) == record_offset::MouseClickHandler);
static_assert(offsetof(MouseRect, HostWord28) == 0x28);

#pragma pack(pop)
