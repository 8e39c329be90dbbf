// A request held for the next frame: it returns as soon as a beat makes it
// ready, not before, and never later than its deadline or the server's stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/workbench/frame_beat.h"

namespace gaugehost {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(FrameBeat, AWaitEndsAtTheBeatThatMakesItReady)
{
    FrameBeat beat;
    std::atomic<int> draws{0};
    std::thread frames([&] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(20ms);
            ++draws;
            beat.Beat();
        }
    });
    const auto started = Clock::now();
    beat.Await([&] { return draws >= 3; }, started + 10s);
    EXPECT_EQ(draws, 3);
    EXPECT_LT(Clock::now() - started, 5s);
    frames.join();
}

TEST(FrameBeat, AWaitEndsAtItsDeadlineOrTheStop)
{
    FrameBeat beat;
    auto started = Clock::now();
    beat.Await([] { return false; }, started + 50ms);
    EXPECT_GE(Clock::now() - started, 50ms);

    started = Clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(20ms);
        beat.Stop();
    });
    beat.Await([] { return false; }, started + 10s);
    EXPECT_LT(Clock::now() - started, 5s);
    stopper.join();
    // Once stopped, a wait returns at once.
    started = Clock::now();
    beat.Await([] { return false; }, started + 10s);
    EXPECT_LT(Clock::now() - started, 1s);
}

} // namespace
} // namespace gaugehost
