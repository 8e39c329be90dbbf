/*
 * Walks a gauge's element tree depth first, reading each word through ModuleMemory and handing
 * each element to the visitor before its children. WalkElementTree finds the root, then a single
 * Walk carries the error text and the set of visited addresses through the recursion. A false from
 * any step unwinds the whole walk.
 */
#include "host/module_host/element_walk.h"

#include <set>

#include "frame/record_layout.h"
#include "host/text/hex_text.h"

namespace gaugehost {
namespace {

struct Walk {
    const ModuleMemory& Memory;
    const ElementVisitor& Visit;
    std::string& Error;
    std::set<uint32_t> Seen;

    bool Element(uint32_t address, const std::string& place, int depth)
    {
        // One set serves the whole tree, so this refuses a cycle and also an element shared by two
        // parents.
        if (!Seen.insert(address).second) {
            Error = "the element at " + Hex(address) + " appears twice in the element tree";
            return false;
        }
        // The root is depth 0, so an element at depth 8 passes and one at depth 9 is refused.
        if (depth > MaxTreeDepth) {
            Error = "the element tree is deeper than " + std::to_string(MaxTreeDepth) + " at " + place;
            return false;
        }
        WalkedElement element{.Address = address, .Kind = 0, .Place = place};
        uint32_t children = 0;
        if (!Memory.Word(address + record_offset::ElementKind, element.Kind, Error) ||
            !Memory.Word(address + record_offset::ElementChildren, children, Error)) {
            return false;
        }
        if (!Visit(element)) return false;
        if (children == 0) return true;
        const std::string prefix = depth == 0 ? "child " : place + ".";
        // The closing null counts towards the limit, so a list holds at most 255 children.
        for (uint32_t i = 0; i < MaxListLength; ++i) {
            uint32_t child = 0;
            if (!Memory.Word(children + 4 * i, child, Error)) return false;
            if (child == 0) return true;
            if (!Element(child, prefix + std::to_string(i + 1), depth + 1)) return false;
        }
        Error = "the child list of " + place + " has no null end within " + std::to_string(MaxListLength) + " entries";
        return false;
    }
};

} // namespace

bool WalkElementTree(const ModuleMemory& memory, uint32_t gauge, const ElementVisitor& visit, std::string& error)
{
    // Cleared first so that a walk the visitor ended leaves no text from an earlier failure.
    error.clear();
    uint32_t list = 0;
    uint32_t root = 0;
    if (!memory.Word(gauge + record_offset::GaugeElementList, list, error) || !memory.Word(list, root, error)) {
        return false;
    }
    if (root == 0) {
        error = "the gauge's element list is empty";
        return false;
    }
    return Walk{memory, visit, error, {}}.Element(root, "root", 0);
}

} // namespace gaugehost
