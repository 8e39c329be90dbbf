#include "host/workbench/frame_beat.h"

namespace gaugehost {

void FrameBeat::Beat()
{
    {
        const std::lock_guard lock(mutex_);
        ++beats_;
    }
    beaten_.notify_all();
}

void FrameBeat::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    beaten_.notify_all();
}

void FrameBeat::Await(const std::function<bool()>& ready, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(mutex_);
    while (!stopped_) {
        // The beats counted before `ready` is asked: one that comes while it
        // is asked is not missed.
        const uint64_t seen = beats_;
        lock.unlock();
        if (ready()) return;
        lock.lock();
        if (!beaten_.wait_until(lock, deadline, [&] { return beats_ != seen || stopped_; })) return;
    }
}

} // namespace gaugehost
