// The --state and --json reports: what the panel shows after the steps, every
// element in tree order, as lines for a reader or as one JSON document for
// scripts and diffs.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/panel/panel_state.h"
#include "host/panel/service_calls.h"
#include "host/panel_window/panel_window_host.h"
#include "host/simulator/simulator_model.h"

namespace bench {

// A key event the gauge sent, and what the simulator model made of it
// (nothing where no model runs).
struct SentKeyEvent {
    KeyEvent Event;
    std::optional<ModelEffect> Effect;
};

// "key event 0x10157 value 0", and with a model ": var 107 275 -> 276" or
// ": no effect (not in the model)".
std::string KeyEventText(const SentKeyEvent& sent);

struct PanelReport {
    std::string ModulePath;
    std::string Version; // empty: the module carries no readable version
    std::string Gauge;
    std::vector<SentKeyEvent> KeyEvents; // every key event of the run; the JSON report lists them
    std::vector<ElementState> Elements;
};

// The version resource's file version, or "" where there is none.
std::string ModuleVersion(const LoadedModule& module);

void PrintStateText(std::ostream& out, const PanelReport& report);
// A number as JSON holds it: a whole number as one, NaN and the infinities
// (which JSON has not) as the text --state shows.
nlohmann::ordered_json JsonNumber(double value);

// One entry of key_events: id, value, and with a model what it did.
nlohmann::ordered_json KeyEventJson(const SentKeyEvent& sent);
// The JSON document: module, version, gauge, key_events, elements.
nlohmann::ordered_json StateJson(const PanelReport& report);
void PrintStateJson(std::ostream& out, const PanelReport& report);

// A running gauge of a panel window, reported as a lone one is.
PanelReport PlacedGaugeReport(const PlacedGauge& gauge, std::vector<SentKeyEvent> keyEvents);
// A gauge of a panel window: its key, name and place and, when shown, what
// StateJson says of it, else why it is not.
nlohmann::ordered_json PlacedGaugeJson(const PlacedGauge& gauge, std::vector<SentKeyEvent> keyEvents);

} // namespace bench
