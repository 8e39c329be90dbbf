// What both live workbenches, one gauge's and a panel's, share: one lock
// over every call into the modules, the last frame drawn, and the state
// given with the picture of the same moment.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "host/workbench/drawn_frame.h"
#include "host/workbench/workbench_view.h"

namespace gaugehost {

class DrawingWorkbench : public WorkbenchView {
public:
    WorkbenchStateDocument State(unsigned load) final;
    FrameAnswer FrameSince(unsigned load, uint64_t since) final;
    uint64_t Draws() final;
    std::string Picture() final;
    void Idle() final;

protected:
    // The state, with `mutex_` held.
    virtual WorkbenchStateDocument StateLocked(unsigned load) = 0;

    std::mutex mutex_;
    DrawnFrame frame_;
};

} // namespace gaugehost
