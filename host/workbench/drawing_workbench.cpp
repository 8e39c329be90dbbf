/*
 * Each public call takes the one mutex, so StateLocked must not lock it again.
 */
#include "host/workbench/drawing_workbench.h"

namespace gaugehost {

WorkbenchStateDocument DrawingWorkbench::State(unsigned load)
{
    const std::lock_guard lock(mutex_);
    return StateLocked(load);
}

FrameAnswer DrawingWorkbench::FrameSince(unsigned load, uint64_t since)
{
    const std::lock_guard lock(mutex_);
    return FrameAnswer{.State = StateLocked(load), .Picture = frame_.ChangesSince(since)};
}

uint64_t DrawingWorkbench::Draws()
{
    const std::lock_guard lock(mutex_);
    return frame_.Draws();
}

std::string DrawingWorkbench::Picture()
{
    const std::lock_guard lock(mutex_);
    return frame_.Png();
}

// Taking the lock and releasing it at once makes the caller wait until whichever call holds it has
// finished.
void DrawingWorkbench::Idle() { const std::lock_guard lock(mutex_); }

} // namespace gaugehost
