#pragma once

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "game/flow/Clock.h"
#include "game/flow/DateTimeLocal.h"

namespace game::test {

// Shows the time the test sets; installed as the wall clock for its lifetime.
class ManualClock final : public Clock {
public:
    explicit ManualClock(DateTime start) : ms_(start.time_since_epoch().count()) {
        Clock::Install(this);
    }
    ~ManualClock() override { Clock::Install(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    DateTime Now() const override { return DateTime{DateTime::duration{ms_.load()}}; }
    void Set(DateTime time) { ms_.store(time.time_since_epoch().count()); }
    void Advance(std::chrono::milliseconds by) { ms_.fetch_add(by.count()); }

private:
    std::atomic<DateTime::rep> ms_;
};

// Runs under the POSIX time zone `zone` ("CST-8" is UTC+8 all year) and restores the previous.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            previous_ = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneGuard() {
        if (previous_) {
            ::setenv("TZ", previous_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<std::string> previous_;
};

inline constexpr char kUtcPlus8[] = "CST-8";
// Central European time with its daylight saving (last Sunday of March 02:00 to 03:00).
inline constexpr char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

// The instant at which the local wall clock shows that date and time.
inline DateTime Local(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    using namespace std::chrono;
    const LocalTime local{local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} +
                          seconds{s}};
    return FromLocal(local).value();
}

// An instant in universal time.
inline DateTime Utc(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0, int ms = 0) {
    using namespace std::chrono;
    return DateTime{sys_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{min} + seconds{s} +
           milliseconds{ms};
}

}  // namespace game::test
