/*
 * Runs the named checks over the panel the options point at and reports the findings as text or
 * JSON, with an exit status. Both functions resolve the panel through ReadCheckSubject with the
 * same arguments, so the modules listed belong to the same panels that are checked. Only the first
 * one reports an error; the second answers it with an empty list.
 */
#include "host/commands/panel_check_command.h"

#include <algorithm>

#include "host/checks/checked_panel.h"
#include "host/commands/exit_status.h"
#include "host/report/panel_check_report.h"
#include "host/report/state_report.h"
#include "host/text/module_text.h"

namespace gaugehost {

int RunPanelChecks(const GaugeHostOptions& options, std::ostream& out, std::ostream& err)
{
    std::string error;
    bool usage = false;
    std::optional<PanelCheckSubject> subject =
        ReadCheckSubject(options.PanelPath, options.Variant, options.GaugesFolder, error, usage);
    if (!subject) {
        err << "gaugehost: " << ShownFileText(error) << '\n';
        return usage ? UsageFailure : RuntimeFailure;
    }
    subject->TimeoutSeconds = options.TimeoutSeconds;
    std::vector<const PanelCheck*> checks;
    std::vector<PanelFinding> findings;
    for (const PanelCheck& check : PanelChecks()) {
        if (!options.OnlyCheck.empty() && options.OnlyCheck != check.Name) continue;
        // The pointer is used after the loop, so the checks must outlive it. A check skipped above
        // is missing from the report too.
        checks.push_back(&check);
        check.Run(*subject, findings);
    }
    const PanelCheckDocument document = PanelCheckReport(ShownFileText(options.PanelPath), checks, std::move(findings));
    if (options.Json) {
        PrintJson(out, document);
    } else {
        for (const PanelFinding& finding : document.Findings)
            out << FindingLine(finding) << '\n';
        out << VerdictLine(document) << '\n';
    }
    // Warnings alone leave the status at 0.
    return document.Failed == 0 ? 0 : RuntimeFailure;
}

std::vector<std::string> CheckedPanelModules(const GaugeHostOptions& options)
{
    std::string error;
    bool usage = false;
    const std::optional<PanelCheckSubject> subject =
        ReadCheckSubject(options.PanelPath, options.Variant, options.GaugesFolder, error, usage);
    std::vector<std::string> files;
    if (!subject) return files; // the command says why
    for (const CheckedPanel& panel : subject->Panels) {
        for (const LaidOutWindow& window : panel.Windows) {
            for (const GaugeFace& face : window.Gauges) {
                // The search keeps the order of first sight: two gauges from one module file give
                // one entry. Only files that were read are listed.
                if (face.ModuleRead && std::ranges::find(files, face.ModuleFile) == files.end())
                    files.push_back(face.ModuleFile);
            }
        }
    }
    return files;
}

} // namespace gaugehost
