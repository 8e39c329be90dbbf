// Where the benchmark finds the words it needs in a module's records. It runs
// natively, where the records' 32-bit pointers have no C++ type, so it reads
// them as words at these offsets; the i386 bench compiles this header against
// the records themselves, so the two cannot drift apart.
#pragma once

#include <cstdint>

namespace instruction_bench::offset {

// Offsets are in bytes from the start of the record that the name begins with.
inline constexpr uint32_t LinkageFirstGauge = 0x18;
inline constexpr uint32_t ImportServices = 0x04;

inline constexpr uint32_t GaugeElementList = 0x08;
inline constexpr uint32_t GaugeOnQuery = 0x0C;
inline constexpr uint32_t GaugeOnInstall = 0x10;
inline constexpr uint32_t GaugeOnInitialize = 0x14;
inline constexpr uint32_t GaugeOnUpdate = 0x18;

// Tells which element a record is, and so which of the offsets below apply: 0x3C is the loaded
// image in a static image, but a bound variable in an icon or a string.
inline constexpr uint32_t ElementKind = 0x00;
inline constexpr uint32_t ElementChildren = 0x28;
inline constexpr uint32_t StaticLoadedImage = 0x3C;

inline constexpr uint32_t VarId = 0x00;
inline constexpr uint32_t VarValue = 0x0C;
// The distance between neighbouring variables in an array: the value of the one at index 3 lies at
// 3 * 28 + 12 = 96.
inline constexpr uint32_t VarSize = 28;

inline constexpr uint32_t IconBoundVar = 0x3C;
inline constexpr uint32_t IconValueCallback = 0x58;

inline constexpr uint32_t StringBoundVars = 0x3C;
// A number of entries, not an offset.
inline constexpr uint32_t StringBoundVarCount = 3;
inline constexpr uint32_t StringTextCallback = 0xB4;
inline constexpr uint32_t StringTextBuffer = 0xB8;
inline constexpr uint32_t StringCharCount = 0x124;

inline constexpr uint32_t MouseRectKind = 0x00;
inline constexpr uint32_t MouseClickHandler = 0x24;
// The step from one rectangle to the next: the click handler of the one at index 2 lies at 2 * 44
// + 0x24 = 124.
inline constexpr uint32_t MouseRectSize = 44;

inline constexpr uint32_t StaticImageKind = 0;
inline constexpr uint32_t StringKind = 2;
inline constexpr uint32_t IconKind = 4;
// Shares the value 2 with StringKind but belongs to a separate numbering, so the two must not be
// interchanged.
inline constexpr uint32_t MouseChildKind = 2;
inline constexpr uint32_t MouseTableEndKind = 0;

} // namespace instruction_bench::offset

#if defined(__i386__)
#include <cstddef>
#include <iterator>

#include "frame/records.h"

namespace instruction_bench::offset {
// Checked only in an i386 build, where pointers take four bytes as in the module. A native build
// skips this block and takes the numbers as they stand, so a changed record shows up only when the
// i386 bench is compiled.
static_assert(LinkageFirstGauge == offsetof(ModuleLinkage, GaugeList));
static_assert(ImportServices == offsetof(GaugeImport, Services));
static_assert(GaugeElementList == offsetof(GaugeHeader, ElementList));
static_assert(GaugeOnQuery == offsetof(GaugeHeader, OnQuery));
static_assert(GaugeOnInstall == offsetof(GaugeHeader, OnInstall));
static_assert(GaugeOnInitialize == offsetof(GaugeHeader, OnInitialize));
static_assert(GaugeOnUpdate == offsetof(GaugeHeader, OnUpdate));
static_assert(ElementKind == offsetof(ElementHeader, ElementKind));
static_assert(ElementChildren == offsetof(ElementHeader, Children));
static_assert(StaticLoadedImage == offsetof(StaticImageElement, LoadedImage));
static_assert(VarId == offsetof(ModuleVar, VarId));
static_assert(VarValue == offsetof(ModuleVar, Value));
static_assert(VarSize == sizeof(ModuleVar));
static_assert(IconBoundVar == offsetof(IconElement, BoundVar));
static_assert(IconValueCallback == offsetof(IconElement, ValueCallback));
static_assert(StringBoundVars == offsetof(StringElement, BoundVars));
// Counts the entries of the array itself, so adding a bound variable to the record breaks the
// build here.
static_assert(StringBoundVarCount == std::size(StringElement{}.BoundVars));
static_assert(StringTextCallback == offsetof(StringElement, TextCallback));
static_assert(StringTextBuffer == offsetof(StringElement, TextBuffer));
static_assert(StringCharCount == offsetof(StringElement, CharCount));
static_assert(MouseRectKind == offsetof(MouseRect, RectKind));
static_assert(MouseClickHandler == offsetof(MouseRect, ClickHandler));
static_assert(MouseRectSize == sizeof(MouseRect));
// The leading :: is essential: inside this namespace the plain names mean the constants above, and
// each would be compared with itself.
static_assert(StaticImageKind == ::StaticImageKind && StringKind == ::StringKind && IconKind == ::IconKind);
static_assert(MouseChildKind == MouseChild && MouseTableEndKind == MouseTableEnd);
} // namespace instruction_bench::offset
#endif
