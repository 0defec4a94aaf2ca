#include <chrono>

#include <gtest/gtest.h>

#include "app/sdl/FramePacer.h"

namespace app {
namespace sdl_frame_pacer_test {

using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

TEST(SdlFramePacerTest, FirstFrameIsOnePeriodAndDoesNotWait) {
    FramePacer pacer;
    const Clock::time_point t0{};
    EXPECT_EQ(pacer.WaitBefore(t0, 60), Clock::duration::zero());
    EXPECT_NEAR(pacer.Begin(t0, 60), 1.0 / 60.0, 1e-6);
}

TEST(SdlFramePacerTest, WaitsOutTheRestOfTheFrameAndReportsRealElapsedTime) {
    FramePacer pacer;
    const Clock::time_point t0{};
    pacer.Begin(t0, 50);  // 20 ms frames
    EXPECT_NEAR(Ms(pacer.WaitBefore(t0 + milliseconds(5), 50)), 15.0, 1e-3);
    // Woken a little late: the elapsed time is what really passed.
    EXPECT_NEAR(pacer.Begin(t0 + milliseconds(21), 50), 0.021, 1e-6);
    // The next frame is due 40 ms after the start, not 20 ms after the late wake-up.
    EXPECT_NEAR(Ms(pacer.WaitBefore(t0 + milliseconds(30), 50)), 10.0, 1e-3);
}

TEST(SdlFramePacerTest, LongFrameRestartsTheScheduleInsteadOfRushing) {
    FramePacer pacer;
    const Clock::time_point t0{};
    pacer.Begin(t0, 50);
    EXPECT_EQ(pacer.WaitBefore(t0 + milliseconds(100), 50), Clock::duration::zero());
    EXPECT_NEAR(pacer.Begin(t0 + milliseconds(100), 50), 0.1, 1e-6);
    // A full period from the late frame, not an instant catch-up frame.
    EXPECT_NEAR(Ms(pacer.WaitBefore(t0 + milliseconds(100), 50)), 20.0, 1e-3);
}

TEST(SdlFramePacerTest, UnsetRateUsesTheDefaultAndARaisedRateWaitsLess) {
    FramePacer pacer;
    const Clock::time_point t0{};
    pacer.Begin(t0, -1);
    EXPECT_NEAR(Ms(pacer.WaitBefore(t0, 0)), 1000.0 / FramePacer::kDefaultRate, 1e-3);
    pacer.Begin(t0 + milliseconds(17), 10);  // now due 100 ms later
    EXPECT_NEAR(Ms(pacer.WaitBefore(t0 + milliseconds(17), 100)), 10.0, 1e-3);
}

TEST(SdlFramePacerTest, StaysAtTheTargetRateOverManyFrames) {
    FramePacer pacer;
    Clock::time_point now{};
    double total = 0.0;
    for (int frame = 0; frame < 600; ++frame) {
        now += pacer.WaitBefore(now, 60);
        now += microseconds(frame % 3 == 0 ? 700 : 100);  // wake-ups are late by varying amounts
        total += pacer.Begin(now, 60);
        now += milliseconds(4);  // the frame's work
    }
    EXPECT_NEAR(total, 10.0, 0.01);
}

}  // namespace sdl_frame_pacer_test
}  // namespace app
