// The --state and --json reports: what the panel shows after the steps, every
// element in tree order, as lines for a reader or as one JSON document for
// scripts and diffs.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/panel_window/panel_window_host.h"
#include "host/report/state_documents.h"

namespace gaugehost {

// The version resource's file version, or "" where there is none.
std::string ModuleVersion(const LoadedModule& module);

// The document of a loaded gauge as it is now; `withShows` for the workbench.
GaugeDocument GaugeDocumentOf(const std::string& modulePath, const PanelHost& host,
                              std::optional<std::vector<KeyEventEntry>> keyEvents, bool withShows = false);
// A gauge of a panel window: its key, name and place and, when shown, its
// document, else why it is not.
PlacedGaugeEntry PlacedGaugeEntryOf(const PlacedGauge& gauge, std::optional<std::vector<KeyEventEntry>> keyEvents,
                                    bool withShows = false);

// "module M, version V, gauge G", then a line per element.
void PrintStateText(std::ostream& out, const GaugeDocument& document);
// A document as the commands print it: indented, ASCII only, so that a byte
// past 0x7F reads back the same on any console.
void PrintJson(std::ostream& out, const nlohmann::ordered_json& document);

} // namespace gaugehost
