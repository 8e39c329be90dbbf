// A workbench with no gauge to run: after the module took its process down
// (CrashedWorkbench), or before a Panel folder has its panel.cfg
// (NewPanelWorkbench). It runs no frames and has no picture; clicks,
// settings and windows are refused, each for the one reason it gives.
#pragma once

#include <string>

#include "host/report/workbench_documents.h"
#include "host/workbench/workbench_view.h"

namespace gaugehost {

class GaugelessWorkbench : public WorkbenchView {
public:
    Outcome<ClickAnswerDocument> Click(int, int) final { return NothingToRun(); }
    Outcome<SetAnswer> Set(uint32_t, double) final { return NothingToRun(); }
    Outcome<WindowAnswer> ShowWindow(int) final { return NothingToRun(); }
    // Nothing drawn, and nothing to wait for.
    FrameAnswer FrameSince(unsigned load, uint64_t) final { return FrameAnswer{.State = State(load), .Picture = {}}; }
    uint64_t Draws() final { return 0; }
    std::string Picture() final { return ""; }
    void Frame() final {}
    void Idle() final {}

protected:
    // Why there is nothing to click: the status and reason of every refusal.
    virtual Refusal NothingToRun() const = 0;
    // A live gauge's state, empty, so that the page needs no second form of
    // it: `module` where the gauge's module is named, and no frame yet.
    static GaugeWorkbenchState EmptyState(std::string module, unsigned load)
    {
        return {.Gauge = {.Module = std::move(module),
                          .Version = {},
                          .Gauge = {},
                          .KeyEvents = std::vector<KeyEventEntry>{},
                          .Elements = {}},
                .Variables = {},
                .MouseBoxes = {},
                .Frame = 0,
                .Crashed = false,
                .Fault = {},
                .DrawError = {},
                .Load = load,
                .Notice = {}};
    }
};

} // namespace gaugehost
