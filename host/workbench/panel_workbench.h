// A panel.cfg on the workbench, live: one window at a time, every gauge it
// places running on the panel's one set of variables, and the simulator
// model answering their key events. A window's gauges load when it is first
// shown and keep their state when another is; only the shown window runs
// frames. A gauge that cannot be shown is a labelled box; it never stops the
// rest. With --edit, its PanelEdits edits the panel.cfg and shows it here
// again after each edit. Its calls may come from any thread; the modules are
// called by one at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/gauge_set/window_gauges.h"
#include "host/gauge_set/workbench_record.h"
#include "host/panel_config/panel_config.h"
#include "host/picture/panel_renderer.h"
#include "host/workbench/drawing_workbench.h"
#include "host/workbench/panel_edits.h"

namespace gaugehost {

class PanelWorkbench : public DrawingWorkbench {
public:
    // The boxed gauges are not run at all.
    PanelWorkbench(SimulatorModel model, PanelConfig config, std::string gaugesFolder, BoxedGauges boxed = {});

    // Shows window `number`, loading its gauges the first time; false with
    // `error` when the panel has no such window.
    bool Show(int number, std::string& error);
    // A variable's value before the first frame, as --set gives it.
    void Preset(uint32_t id, double value);

    nlohmann::ordered_json Click(int x, int y, Refusal& refusal) override;
    nlohmann::ordered_json Set(uint32_t id, double value, Refusal& refusal) override;
    void Frame() override;
    nlohmann::ordered_json ShowWindow(int number, Refusal& refusal) override;
    PanelEdits* Edits() override { return edits_.get(); }
    BitmapCatalog* Bitmaps() override { return edits_ ? &edits_->Bitmaps() : nullptr; }

    // Why this start of the module came about, for the state; empty when
    // the page or the command line asked for it. Set before serving.
    void SetNotice(std::string notice);

    // From here on the API may edit the panel.cfg through `editor`. Set before serving.
    void EnableEditing(PanelEditor editor);
    // With editing enabled, as PanelEdits has them.
    void SetAside(nlohmann::json edits);
    void OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving);
    // The unsaved edits for the next process, as PanelEdits keeps them; none
    // without editing.
    std::optional<nlohmann::json> EditsToKeep();

    // Called by PanelEdits: the panel as `config` holds it after an edit,
    // the gauges of `window` (-1: of every window) loaded again on the same
    // variables.
    void Replace(const PanelConfig& config, int window);
    // Called by PanelEdits: the state says that the panel.cfg is edited, how
    // many edits are kept aside, and what can be undone, redone and saved.
    void ShowEditing(std::size_t editsAside, EditHistory history);

private:
    nlohmann::ordered_json StateLocked(unsigned load) override;
    bool ShowLocked(int number, std::string& error);
    void FrameLocked();
    void Draw();

    WorkbenchRecord record_;
    WindowGauges gauges_;
    PanelRenderer renderer_;
    uint64_t frames_ = 0;
    std::string notice_;
    std::optional<std::size_t> editsAside_; // while editing
    EditHistory history_;
    std::unique_ptr<PanelEdits> edits_; // set once, before the server starts
};

} // namespace gaugehost
