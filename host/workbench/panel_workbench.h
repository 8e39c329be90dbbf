// A panel.cfg on the workbench, live: one window at a time, every gauge it
// places running on the panel's one set of variables, and the simulator
// model answering their key events. A window's gauges load when it is first
// shown and keep their state when another is; only the shown window runs
// frames. A gauge that cannot be shown is a labelled box; it never stops the
// rest. Its calls may come from any thread; the modules are called by one at
// a time.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "host/gauge_set/window_gauges.h"
#include "host/gauge_set/workbench_record.h"
#include "host/panel_config/panel_config.h"
#include "host/picture/panel_renderer.h"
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

private:
    bool ShowLocked(int number, std::string& error);
    void FrameLocked();
    void Draw();

    std::mutex mutex_;
    WorkbenchRecord record_;
    WindowGauges gauges_;
    PanelRenderer renderer_;
    uint64_t frames_ = 0;
    std::string picture_; // PNG bytes of the last frame
    std::string drawError_;
    std::optional<PanelEditor> editor_;
    bool editing_ = false; // set once, before the server starts
};

} // namespace gaugehost
