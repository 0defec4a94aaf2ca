/*
 * Converts between instants and local wall-clock readings through localtime_r and mktime. These C
 * calls work in whole seconds, so both directions carry the milliseconds past them separately.
 */
#include "game/flow/DateTimeLocal.h"

#include <ctime>

#include <spdlog/spdlog.h>

namespace game {

using namespace std::chrono;

LocalTime ToLocal(DateTime instant) {
    // Floored, not truncated, so instants before 1970 fall into the right second: -0.5 s becomes
    // -1.
    const std::time_t seconds = floor<std::chrono::seconds>(instant).time_since_epoch().count();
    std::tm fields{};
    if (!localtime_r(&seconds, &fields)) {
        spdlog::error("local time: cannot convert {} s since 1970; showing universal time",
                      seconds);
        return LocalTime{instant.time_since_epoch()};
    }
    // tm_gmtoff is the offset east of UTC in force at that instant, so +3600 moves the reading one
    // hour ahead.
    return LocalTime{instant.time_since_epoch() + std::chrono::seconds{fields.tm_gmtoff}};
}

std::optional<DateTime> FromLocal(LocalTime local) {
    const local_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> time{floor<std::chrono::seconds>(local - day)};
    std::tm fields{};
    // tm counts years from 1900 and months from 0: December 2026 becomes 126 and 11.
    fields.tm_year = static_cast<int>(date.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    fields.tm_hour = static_cast<int>(time.hours().count());
    fields.tm_min = static_cast<int>(time.minutes().count());
    fields.tm_sec = static_cast<int>(time.seconds().count());
    // A negative value lets mktime work out whether daylight saving applies.
    fields.tm_isdst = -1;
    // mktime leaves tm_wday alone when it fails; -1 is also a valid result, so it is no signal.
    fields.tm_wday = -1;
    const std::time_t seconds = std::mktime(&fields);
    if (fields.tm_wday == -1) {
        return std::nullopt;
    }
    return DateTime{std::chrono::seconds{seconds}} + (local - floor<std::chrono::seconds>(local));
}

year_month_day LocalDate(DateTime instant) {
    return year_month_day{floor<days>(ToLocal(instant))};
}

}  // namespace game
