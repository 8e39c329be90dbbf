// Checks a loaded module's records before the host calls any of its code, the
// way a careful host refuses a module rather than following a wild pointer:
// tags, pointers that must lie inside the image (code pointers inside its
// code), list terminators, element kinds and mouse-table brackets. Each
// failure names the record and what is wrong with it.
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
