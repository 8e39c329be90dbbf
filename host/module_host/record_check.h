// Checks a loaded module's records before the host calls any of its code, the
// way a careful host refuses a module rather than following a wild pointer:
// tags, pointers that must lie inside the image (code pointers inside its
// code), list terminators, element kinds and mouse-table brackets. Each
// failure names the record and what is wrong with it. An element of a kind
// this host does not know is no damage: other hosts draw more kinds than
// ours, and every element starts with the same header, so its place in the
// tree is checked through that header alone.
#pragma once

#include <string>
#include <vector>

#include "frame/records.h"
#include "host/loader/loaded_module.h"
#include "host/module_host/service_calls.h"
#include "host/module_host/text_buffer_layout.h"

namespace gaugehost {

struct ModuleRecords {
    ModuleLinkage* Linkage = nullptr;
    GaugeImport* Import = nullptr;
    std::vector<GaugeHeader*> Gauges;
};

// The exported records and every gauge, checked down to the element tree.
bool CheckModuleRecords(const LoadedModule& image, ModuleRecords& records, std::string& error);

// A mouse table as a module hands it to the host.
bool CheckMouseTable(const LoadedModule& image, const MouseRect* table, std::string& error);

// Whether this host runs elements of `kind`: static images, text and icons.
bool KindRuns(uint32_t kind);

// The kinds of the gauge's checked tree that this host does not run, ascending.
std::vector<uint32_t> KindsNotRun(const GaugeHeader& gauge);

// "its gauge uses element kinds 1 and 5, which gaugehost does not run"; ""
// when the gauge uses none.
std::string KindsNotRunReason(const GaugeHeader& gauge);

// Root first, then each element's children in list order, depth first: the
// walk of element_walk.h, over a gauge whose records passed their checks.
std::vector<ElementHeader*> ElementTree(const GaugeHeader& gauge);

// An element with its place in the tree: "root", "child 3" (the root's third
// child) or "child 3.2" (that child's second).
struct PlacedElement {
    ElementHeader* Element = nullptr;
    std::string Place;
};

// The elements of ElementTree, in its order, each with its place.
std::vector<PlacedElement> PlacedElementTree(const GaugeHeader& gauge);

} // namespace gaugehost
