/*
 * Boils the findings of a panel's checks down to one verdict a check, and writes the result as
 * text lines or JSON. PanelCheckReport builds the document; VerdictLine reads its counts, and its
 * to_json writes the whole, reaching the overloads for entries and findings through the JSON
 * library.
 */
#include "host/report/panel_check_report.h"

#include <algorithm>

namespace gaugehost {

using Json = nlohmann::ordered_json;

// A value missing from such a list is written as the list's first word, so a new verdict left out
// here would read as "passed".
NLOHMANN_JSON_SERIALIZE_ENUM(PanelCheckVerdict, {{PanelCheckVerdict::Passed, "passed"},
                                                 {PanelCheckVerdict::Failed, "failed"},
                                                 {PanelCheckVerdict::Warned, "warned"}})
NLOHMANN_JSON_SERIALIZE_ENUM(FindingSeverity,
                             {{FindingSeverity::Failed, "failed"}, {FindingSeverity::Warning, "warning"}})

PanelCheckDocument PanelCheckReport(const std::string& path, std::span<const PanelCheck* const> checks,
                                    std::vector<PanelFinding> findings)
{
    // The findings are moved in, so the loops below must read document.Findings, not the
    // parameter.
    PanelCheckDocument document{.Path = path, .Checks = {}, .Findings = std::move(findings)};
    for (const PanelCheck* check : checks) {
        PanelCheckVerdict verdict = PanelCheckVerdict::Passed;
        for (const PanelFinding& finding : document.Findings) {
            // Matched by name: a finding that names none of the checks given stays in the document
            // but counts towards no verdict.
            if (finding.Check != check->Name) continue;
            if (finding.Severity == FindingSeverity::Failed) {
                verdict = PanelCheckVerdict::Failed;
                break;
            }
            // The search goes on after a warning, since a failure may still follow: a warning then
            // a failure gives Failed.
            verdict = PanelCheckVerdict::Warned;
        }
        document.Checks.push_back({check->Name, check->Description, verdict});
        // The conditional picks one of the three counters itself, not a copy, so together they add
        // up to the number of checks.
        ++(verdict == PanelCheckVerdict::Passed   ? document.Passed
           : verdict == PanelCheckVerdict::Failed ? document.Failed
                                                  : document.Warned);
    }
    return document;
}

std::string FindingLine(const PanelFinding& finding)
{
    std::string where = finding.File;
    if (finding.Line > 0) where += ":" + std::to_string(finding.Line);
    if (!finding.Key.empty()) where += ": " + finding.Key;
    // Both words are padded to eight characters so that the check names line up.
    const char* word = finding.Severity == FindingSeverity::Failed ? "FAILED  " : "warning ";
    return word + finding.Check + ": " + where + ": " + finding.Message;
}

std::string VerdictLine(const PanelCheckDocument& document)
{
    return std::to_string(document.Passed) + " passed, " + std::to_string(document.Failed) + " failed, " +
           std::to_string(document.Warned) + " warned";
}

void to_json(Json& json, const PanelFinding& finding)
{
    // What is absent is written as null, not left out, so every finding has the same eight fields.
    json = {{"check", finding.Check},
            {"severity", finding.Severity},
            {"file", finding.File},
            {"line", finding.Line > 0 ? Json(finding.Line) : Json(nullptr)},
            {"key", finding.Key.empty() ? Json(nullptr) : Json(finding.Key)},
            {"message", finding.Message},
            {"window", finding.Window ? Json(*finding.Window) : Json(nullptr)},
            {"gauge", finding.Gauge.empty() ? Json(nullptr) : Json(finding.Gauge)}};
}

void to_json(Json& json, const PanelCheckEntry& entry)
{
    json = {{"name", entry.Name}, {"description", entry.Description}, {"verdict", entry.Verdict}};
}

void to_json(Json& json, const PanelCheckDocument& document)
{
    json = {{"path", document.Path},     {"checks", document.Checks}, {"findings", document.Findings},
            {"passed", document.Passed}, {"failed", document.Failed}, {"warned", document.Warned}};
}

} // namespace gaugehost
