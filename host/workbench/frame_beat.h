// The server's beat: every frame run and every request that may have drawn
// one beats it, and a request held until the next draw waits on it, so that
// a page hears of a frame as soon as it is drawn rather than at a time of
// its own choosing.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace gaugehost {

class FrameBeat {
public:
    void Beat();
    // Wakes every wait, and every later one returns at once: the server stops.
    void Stop();
    // Returns once `ready` is true, or at `deadline`, or when the server
    // stops; `ready` is asked after each beat, outside the beat's lock.
    void Await(const std::function<bool()>& ready, std::chrono::steady_clock::time_point deadline);

private:
    std::mutex mutex_;
    std::condition_variable beaten_;
    uint64_t beats_ = 0;
    bool stopped_ = false;
};

} // namespace gaugehost
