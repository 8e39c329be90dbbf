// What `gaugehost check` says of a panel: one line a finding, then each
// check's verdict counted, "N passed, M failed, K warned"; and the same as
// one JSON document of checks and findings, which the workbench's state
// carries too.
#pragma once

#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/checks/panel_checks.h"

namespace gaugehost {

enum class PanelCheckVerdict { Passed, Failed, Warned };

// One of checks: name, description, verdict ("passed", "failed", "warned").
struct PanelCheckEntry {
    std::string Name;
    std::string Description;
    PanelCheckVerdict Verdict = PanelCheckVerdict::Passed;
};

// check --json: path (as given), checks, findings, passed, failed, warned.
struct PanelCheckDocument {
    std::string Path;
    std::vector<PanelCheckEntry> Checks;
    std::vector<PanelFinding> Findings;
    int Passed = 0;
    int Failed = 0;
    int Warned = 0;
};

// Each check's verdict from the findings: failed with a failure, warned
// with warnings alone, else passed.
PanelCheckDocument PanelCheckReport(const std::string& path, std::span<const PanelCheck* const> checks,
                                    std::vector<PanelFinding> findings);

// "FAILED  gauge-modules: Panel/panel.cfg:12: gauge03: ..." or "warning ...".
std::string FindingLine(const PanelFinding& finding);
// "N passed, M failed, K warned"
std::string VerdictLine(const PanelCheckDocument& document);

// One finding: check, severity ("failed" or "warning"), file, line (null:
// the file as a whole), key (null: none), message, window and gauge (what
// it concerns; null: none).
void to_json(nlohmann::ordered_json& json, const PanelFinding& finding);
void to_json(nlohmann::ordered_json& json, const PanelCheckEntry& entry);
void to_json(nlohmann::ordered_json& json, const PanelCheckDocument& document);

} // namespace gaugehost
