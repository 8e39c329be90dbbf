// Where the host finds the words it reads in a module's records, by offset,
// and the codes that tell one record kind from another. Only constants of
// fixed width: it compiles for any target, so that a host that reads the
// records as 32-bit words of another address space (the instruction
// benchmark, which runs natively) reads them where records.h, which pins
// its records against these offsets, puts them.
#pragma once

#include <cstdint>

enum ElementKindCode : uint32_t {
    StaticImageKind = 0,
    StringKind = 2,
    IconKind = 4,
};

enum MouseRectKindCode : uint32_t {
    MouseTableEnd = 0,
    MouseRegionOpen = 1,
    MouseChild = 2,
    MouseRegionClose = 3,
};

namespace record_offset {

// ModuleLinkage, GaugeImport
inline constexpr uint32_t LinkageGaugeList = 0x18;
inline constexpr uint32_t ImportServices = 0x04;

// GaugeHeader
inline constexpr uint32_t GaugeName = 0x04;
inline constexpr uint32_t GaugeElementList = 0x08;
inline constexpr uint32_t GaugeOnQuery = 0x0C;
inline constexpr uint32_t GaugeOnInstall = 0x10;
inline constexpr uint32_t GaugeOnInitialize = 0x14;
inline constexpr uint32_t GaugeOnUpdate = 0x18;

// ElementHeader, the first 60 bytes of every element
inline constexpr uint32_t ElementKind = 0x00;
inline constexpr uint32_t ElementChildren = 0x28;

// StaticImageElement
inline constexpr uint32_t StaticLoadedImage = 0x3C;

// ModuleVar
inline constexpr uint32_t VarId = 0x00;
inline constexpr uint32_t VarValue = 0x0C;
inline constexpr uint32_t VarSize = 28;

// IconElement
inline constexpr uint32_t IconBoundVar = 0x3C;
inline constexpr uint32_t IconValueCallback = 0x58;

// StringElement
inline constexpr uint32_t StringBoundVars = 0x3C;
inline constexpr uint32_t StringBoundVarCount = 3;
inline constexpr uint32_t StringTextCallback = 0xB4;
inline constexpr uint32_t StringTextBuffer = 0xB8;
inline constexpr uint32_t StringCharCount = 0x124;

// MouseRect
inline constexpr uint32_t MouseRectKind = 0x00;
inline constexpr uint32_t MouseClickHandler = 0x24;
inline constexpr uint32_t MouseRectSize = 44;

} // namespace record_offset
