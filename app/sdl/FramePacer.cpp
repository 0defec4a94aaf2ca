#include "app/sdl/FramePacer.h"

#include <algorithm>

namespace app {

FramePacer::Clock::duration FramePacer::Period(int targetRate) {
    const int rate = targetRate > 0 ? targetRate : kDefaultRate;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::duration FramePacer::WaitBefore(Clock::time_point now, int targetRate) const {
    if (!started_) {
        return Clock::duration::zero();
    }
    // The due time was set at the previous rate; a raised rate must not wait out the old, longer
    // period.
    const Clock::time_point due = std::min(due_, lastStart_ + Period(targetRate));
    return due > now ? due - now : Clock::duration::zero();
}

float FramePacer::Begin(Clock::time_point now, int targetRate) {
    const Clock::duration period = Period(targetRate);
    const float elapsed = started_ ? std::chrono::duration<float>(now - lastStart_).count()
                                   : std::chrono::duration<float>(period).count();
    const Clock::time_point next = started_ ? due_ + period : now + period;
    // Never more than one period ahead (a frame that started early), and a frame that is a whole
    // period late starts a fresh schedule.
    due_ = next > now ? std::min(next, now + period) : now + period;
    lastStart_ = now;
    started_ = true;
    return elapsed;
}

}  // namespace app
