// One gauge on the workbench, live: loaded and installed once, then driven by
// frames, clicks and settings from the page, with the simulator model
// answering its key events. Its calls may come from any thread; the module
// is called by one at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "host/gauge_set/single_gauge.h"
#include "host/gauge_set/workbench_record.h"
#include "host/picture/panel_renderer.h"
#include "host/workbench/drawing_workbench.h"

namespace gaugehost {

class GaugeWorkbench : public DrawingWorkbench {
public:
    // A fault of the module is told on `messages` as well as in the state.
    GaugeWorkbench(SimulatorModel model, std::ostream& messages);

    // Loads, installs and initializes the gauge; refused for a file that is
    // not a usable module. A fault on the way shows in State().
    Completion Start(const std::string& modulePath, const std::string& gaugeName);
    // A variable's value before the first frame, as --set gives it.
    void Preset(uint32_t id, double value);

    Outcome<ClickAnswerDocument> Click(int x, int y) override;
    Outcome<SetAnswer> Set(uint32_t id, double value) override;
    // A lone gauge has no windows to show.
    Outcome<WindowAnswer> ShowWindow(int number) override;
    void Frame() override;

    // Why this start of the module came about, for the state; empty when
    // the page or the command line asked for it. Set before serving.
    void SetNotice(std::string notice);

private:
    WorkbenchStateDocument StateLocked(unsigned load) override;
    // Why a click or a setting is refused once the module faulted.
    Refusal Faulted() const;
    // Says the fault of a step that failed, the gauge's first and last.
    bool Said(bool ok) const;
    bool FrameLocked();
    void Draw();

    std::ostream& messages_;
    WorkbenchRecord record_;
    SingleGauge gauge_;
    PanelRenderer renderer_;
    uint64_t frames_ = 0;
    std::string notice_;
};

} // namespace gaugehost
