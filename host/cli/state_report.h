// The --state and --json reports: what the panel shows after the steps, every
// element in tree order, as lines for a reader or as one JSON document for
// scripts and diffs.
#pragma once

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "host/panel/panel_state.h"
#include "host/panel/service_calls.h"

namespace bench {

struct PanelReport {
    std::string ModulePath;
    std::string Version; // empty: the module carries no readable version
    std::string Gauge;
    std::vector<KeyEvent> KeyEvents; // every key event of the run; the JSON report lists them
    std::vector<ElementState> Elements;
};

// The version resource's file version, or "" where there is none.
std::string ModuleVersion(const LoadedModule& module);

void PrintStateText(std::ostream& out, const PanelReport& report);
// The JSON document: module, version, gauge, key_events, elements.
nlohmann::ordered_json StateJson(const PanelReport& report);
void PrintStateJson(std::ostream& out, const PanelReport& report);

} // namespace bench
