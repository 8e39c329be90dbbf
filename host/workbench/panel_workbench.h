// A panel.cfg on the workbench, live: one window at a time, every gauge it
// places running on the panel's one set of variables, and the simulator
// model answering their key events. A window's gauges load when it is first
// shown and keep their state when another is; only the shown window runs
// frames. A gauge that cannot be shown is a labelled box; it never stops the
// rest. Its calls may come from any thread; the modules are called by one at
// a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "host/gauge_set/window_gauges.h"
#include "host/gauge_set/workbench_record.h"
#include "host/panel_config/panel_config.h"
#include "host/picture/panel_renderer.h"
#include "host/workbench/drawn_frame.h"
#include "host/workbench/edit_journal.h"
#include "host/workbench/gauge_catalog.h"
#include "host/workbench/workbench_view.h"

namespace gaugehost {

class PanelWorkbench : public WorkbenchView {
public:
    // The boxed gauges are not run at all.
    PanelWorkbench(SimulatorModel model, PanelConfig config, std::string gaugesFolder, BoxedGauges boxed = {});

    // Shows window `number`, loading its gauges the first time; false with
    // `error` when the panel has no such window.
    bool Show(int number, std::string& error);
    // A variable's value before the first frame, as --set gives it.
    void Preset(uint32_t id, double value);

    nlohmann::ordered_json State(unsigned load) override;
    nlohmann::ordered_json Click(int x, int y, Refusal& refusal) override;
    nlohmann::ordered_json Set(uint32_t id, double value, Refusal& refusal) override;
    std::string Picture() override;
    void Frame() override;
    void Idle() override;
    nlohmann::ordered_json ShowWindow(int number, Refusal& refusal) override;

    // From here on the API may edit the panel.cfg through `editor`.
    void EnableEditing(PanelEditor editor);
    bool Editing() const override { return editing_; }
    nlohmann::ordered_json Edit(const EditCall& call, Refusal& refusal) override;
    std::string PanelText(Refusal& refusal) override;
    bool UnsavedEdits() override;
    GaugeCatalog* Catalog() override { return catalog_ ? &*catalog_ : nullptr; }
    nlohmann::ordered_json Aside(bool apply, Refusal& refusal) override;

    // Edits kept aside by the process before this one: its unsaved edits,
    // which were made on another text of the panel.cfg (EditJournal's form).
    void SetAside(nlohmann::json edits);
    // The edits kept aside and those made since and not saved, oldest first,
    // for the next process; null when the unsaved ones cannot be told apart
    // (an undo went back past a save).
    std::optional<nlohmann::json> EditsToKeep();
    // Told the bytes a save is about to write to the panel.cfg, before it does.
    void OnSaving(std::function<void(const std::string& path, const std::string& bytes)> saving);

private:
    // The panel as the editor holds it now, the gauges of `window` (-1:
    // of every window) loaded again on the same variables.
    void RebuildLocked(int window);
    // Keeps the journal in step with an edit done.
    void Journal(const EditCall& call);
    bool ShowLocked(int number, std::string& error);
    void FrameLocked();
    void Draw();

    std::mutex mutex_;
    WorkbenchRecord record_;
    WindowGauges gauges_;
    PanelRenderer renderer_;
    uint64_t frames_ = 0;
    DrawnFrame frame_;
    std::optional<PanelEditor> editor_;
    std::optional<GaugeCatalog> catalog_; // with the editor
    bool editing_ = false;                // set once, before the server starts
    EditJournal journal_;
    nlohmann::json aside_ = nlohmann::json::array();
    std::function<void(const std::string& path, const std::string& bytes)> saving_;
};

} // namespace gaugehost
