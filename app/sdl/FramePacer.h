#pragma once

#include <chrono>

namespace app {

// Spaces frames at a target rate. The caller waits for WaitBefore, then calls Begin as the frame
// starts; Begin reports the real time since the previous frame began. Frames are spaced from
// the previous frame's due time, so short sleeps do not add up to a slower rate; a frame that
// runs late restarts the schedule from now instead of rushing to catch up.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // The rate used when the target is not positive (no limit asked for).
    static constexpr int kDefaultRate = 60;

    // How long to wait from `now` until the next frame is due; zero when it is already due.
    Clock::duration WaitBefore(Clock::time_point now, int targetRate) const;
    // Starts a frame at `now`; seconds since the previous frame began (one period for the first).
    float Begin(Clock::time_point now, int targetRate);

private:
    static Clock::duration Period(int targetRate);

    bool started_ = false;
    Clock::time_point lastStart_{};
    Clock::time_point due_{};
};

}  // namespace app
