// A panel.cfg on the workbench, live: one window at a time, every gauge it
// places running on the panel's one set of variables, and the simulator
// model answering their key events. A window's gauges load when it is first
// shown and keep their state when another is; only the shown window runs
// frames. A gauge that cannot be shown is a labelled box; it never stops the
// rest. With --edit, its PanelEdits edits the panel.cfg, and the panel each
// edit leaves is shown here. Its calls may come from any thread; the modules are
// called by one at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/checks/panel_checks.h"
#include "host/gauge_set/window_gauges.h"
#include "host/gauge_set/workbench_record.h"
#include "host/panel_config/panel_config.h"
#include "host/picture/panel_renderer.h"
#include "host/workbench/drawing_workbench.h"
#include "host/workbench/module_check_runs.h"
#include "host/workbench/panel_edits.h"

namespace gaugehost {

class PanelWorkbench : public DrawingWorkbench {
public:
    // The boxed gauges are not run at all; a gauge that cannot be shown, or
    // stops, is told on `messages` as well as in the state.
    PanelWorkbench(SimulatorModel model, PanelConfig config, std::string gaugesFolder, BoxedGauges boxed,
                   std::ostream& messages);

    // Shows window `number`, loading its gauges the first time; refused
    // (404) when the panel has no such window.
    Outcome<WindowAnswer> ShowWindow(int number) override;
    // A variable's value before the first frame, as --set gives it.
    void Preset(uint32_t id, double value);

    Outcome<ClickAnswerDocument> Click(int x, int y) override;
    Outcome<SetAnswer> Set(uint32_t id, double value) override;
    void Frame() override;
    PanelEdits* Edits() override { return edits_.get(); }
    Outcome<EditAnswerDocument> Edit(const EditRequest& edit) override;
    Outcome<EditAnswerDocument> SettleAside(bool apply) override;
    BitmapCatalog* Bitmaps() override { return edits_ ? &edits_->Bitmaps() : nullptr; }

    // Why this start of the module came about, for the state; empty when
    // the page or the command line asked for it. Set before serving.
    void SetNotice(std::string notice);

    // From here on the API may edit the panel.cfg through `editor`. Set before serving.
    void EnableEditing(PanelEditor editor);
    // With editing enabled, as PanelEdits has them.
    void SetAside(std::vector<EditRequest> edits);
    void OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving);
    // The unsaved edits for the next process, as PanelEdits keeps them; none
    // without editing.
    std::optional<std::vector<EditRequest>> EditsToKeep();

    // From here on each module the panel places, and each one an edit
    // places, is checked behind the page, each of its checks within
    // `timeoutSeconds`, and module-checks' findings join the rest as they
    // come; `kept` is what the last process found. Set before serving.
    void CheckModulesBehind(double timeoutSeconds, std::vector<KeptModuleChecks> kept);
    // What the modules' checks found so far, for the next process.
    std::vector<KeptModuleChecks> ModuleChecksToKeep();

private:
    WorkbenchStateDocument StateLocked(unsigned load) override;
    void FrameLocked();
    void Draw();
    // The panel's checks made again on the panel shown, as it is now: those
    // that run no module at once, the modules' own wanted behind the page.
    void CheckPanelLocked();
    // The findings from what is known now: those that run no module and
    // module-checks' from the results in.
    void MakeFindingsLocked();
    // The panel an edit left shown, the gauges of the window it changed
    // loaded again on the same variables; the answer, or why the panel
    // cannot be shown as the edit left it.
    Outcome<EditAnswerDocument> Shown(Outcome<EditMade> made);

    WorkbenchRecord record_;
    WindowGauges gauges_;
    PanelRenderer renderer_;
    uint64_t frames_ = 0;
    std::string notice_;
    // The panel as the checks go over it, laid out again when an edit
    // changes it; what its checks that run no module find; and every
    // finding, for the page to list beside the window, module-checks' among
    // them as each module's results come in.
    PanelCheckSubject checked_;
    std::vector<PanelFinding> foundWithoutRunning_;
    std::vector<PanelFinding> findings_;
    std::size_t modulesChecking_ = 0;   // the panel's modules whose results are still to come
    uint64_t moduleChecksSeen_ = 0;     // the results' generation the findings were made from
    std::unique_ptr<PanelEdits> edits_; // set once, before the server starts
    std::mutex editing_;                // an edit and the panel it leaves shown, one edit at a time
    // Last, so that it is gone, its child ended, before anything it is made of.
    std::unique_ptr<ModuleCheckRuns> moduleChecks_; // set once, before the server starts
};

} // namespace gaugehost
