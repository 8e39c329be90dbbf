// The documents `run --json`, `panel --json` and the workbench write, as
// types: each declares its fields once, in the order the JSON shows them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/module_host/panel_state.h"
#include "host/module_host/service_calls.h"
#include "host/simulator/simulator_model.h"

namespace gaugehost {

// A key event the gauge sent, and what the simulator model made of it
// (nothing where no model runs).
struct SentKeyEvent {
    KeyEvent Event;
    std::optional<ModelEffect> Effect;
};

// One of key_events: id, value, with a model what it did (effect, and where
// the model knows it variable, before, after); on the workbench its number
// and, in a panel, whose it is.
struct KeyEventEntry {
    SentKeyEvent Sent;
    std::optional<uint64_t> Number;
    std::optional<int> Window;
    std::optional<std::string> Gauge;
};
void to_json(nlohmann::ordered_json& json, const KeyEventEntry& entry);

// "key event 0x10157 value 0", and with a model ": var 107 275 -> 276" or
// ": no effect (not in the model)".
std::string KeyEventText(const SentKeyEvent& sent);
// Entries of events as `run --json` lists them.
std::vector<KeyEventEntry> KeyEventEntries(const std::vector<SentKeyEvent>& events);

// One of elements: place, kind, x, y and its ElementFields; on the workbench
// also `shows`, the --state line's text of them, which the page shows.
struct ElementEntry {
    ElementState Element;
    bool WithShows = false;
};
void to_json(nlohmann::ordered_json& json, const ElementEntry& entry);
std::vector<ElementEntry> ElementEntries(const std::vector<ElementState>& elements, bool withShows = false);

// What `run --json` prints of a gauge: module, version (null: none),
// gauge (null: none loaded), key_events, elements. Key events left out
// (nullopt) where a panel lists them once for all its gauges.
struct GaugeDocument {
    std::string Module;
    std::optional<std::string> Version;
    std::optional<std::string> Gauge; // as the module holds it; the JSON escapes it
    std::optional<std::vector<KeyEventEntry>> KeyEvents = std::vector<KeyEventEntry>{};
    std::vector<ElementEntry> Elements;
};
void to_json(nlohmann::ordered_json& json, const GaugeDocument& document);

// A gauge of a panel window: key, name, line (of the panel.cfg, which tells
// apart two lines of one key), x, y, width, height, shown, the
// parameter the panel.cfg hands it if any, and, when shown, its gauge
// document's fields, else the problem why not and, where its face is shown
// instead, `face`: the gauge document of the face.
struct PlacedGaugeEntry {
    std::string Key, Name;
    int Line = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    std::optional<std::string> Parameter;
    std::optional<GaugeDocument> Shown;
    std::string Problem;
    std::optional<GaugeDocument> Face;
};
void to_json(nlohmann::ordered_json& json, const PlacedGaugeEntry& entry);

// What `panel --json` prints: panel, window, title, width, height, gauges.
struct PanelWindowDocument {
    std::string Panel;
    int Window = 0;
    std::string Title;
    int Width = 0, Height = 0;
    std::vector<PlacedGaugeEntry> Gauges;
};
void to_json(nlohmann::ordered_json& json, const PanelWindowDocument& document);

// Null for an empty text: a fault, a draw error, a version.
std::optional<std::string> UnlessEmpty(const std::string& text);

} // namespace gaugehost
