// The walk of a gauge's element tree over its records as 32-bit words at
// module addresses, through whatever reads them: the panel host reads its own
// address space, the instruction benchmark an emulator's. Both see the same
// elements in the same order, with the same places and limits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/module_host/module_memory.h"

namespace gaugehost {

// The longest list of pointers, and the deepest element tree below its
// root, that a module's records may have.
inline constexpr uint32_t MaxListLength = 256;
inline constexpr int MaxTreeDepth = 8;

struct WalkedElement {
    uint32_t Address = 0;
    uint32_t Kind = 0;
    // "root", "child 3" (the root's third child) or "child 3.2" (that
    // child's second).
    std::string Place;
};

// Called once for each element, before its children; false ends the walk.
using ElementVisitor = std::function<bool(const WalkedElement&)>;

// The tree of the gauge whose header lies at `gauge`, from the first entry
// of its ElementList: the root, then each element's children in list order,
// depth first. False with `error` where a word cannot be read, an element
// appears twice, a child list has no null end within MaxListLength or the
// tree is deeper than MaxTreeDepth; false with `error` empty where the
// visitor ended it.
bool WalkElementTree(const ModuleMemory& memory, uint32_t gauge, const ElementVisitor& visit, std::string& error);

} // namespace gaugehost
