#pragma once

#include <chrono>

namespace game {

// An instant, to the millisecond. Shown and parsed as the device's local time where a text or a
// calendar date is needed.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

// The earliest date-time (0001-01-01 00:00 UTC): "never" for times not yet obtained.
inline constexpr DateTime kMinDateTime{
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}};

// The wall clock the game's date arithmetic reads: the system clock unless another is installed
// (tests and replays set the time through it).
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;

    // The installed clock's time, else the system clock's. Safe from any thread.
    static DateTime WallNow();
    // Routes WallNow to `clock` (not owned; it must outlive the installation); null restores the
    // system clock.
    static void Install(const Clock* clock);
};

}  // namespace game
