/*
 * Writes and reads dates and date-times as fixed-layout text. The parsers check the length or the
 * separators first, then pick fields by position with Digits and let RealDate decide whether the
 * date exists. Date-times pass through local time in both directions, while the date-only
 * functions involve no time zone. A parser that meets a misfit returns none instead of adjusting
 * the value.
 */
#include "game/flow/DateTimeText.h"

#include <fmt/format.h>

#include "game/flow/DateTimeLocal.h"

namespace game {

using namespace std::chrono;

namespace {

// The number written by `count` decimal digits at `pos`, or none.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t count) {
    // Keeps substr within the text, so callers may ask for positions past the end of a short one.
    if (pos + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text.substr(pos, count)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// Takes the optional results of Digits as they come, so one missing field makes the whole date
// none. ok() knows month lengths and leap years: 2024-02-29 passes and 2023-02-29 does not. Year 0
// is refused separately because chrono accepts it.
std::optional<year_month_day> RealDate(std::optional<int> y, std::optional<int> m,
                                       std::optional<int> d) {
    if (!y || !m || !d || *y < 1) {
        return std::nullopt;
    }
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                              day{static_cast<unsigned>(*d)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

bool Has(std::string_view text, std::size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

}  // namespace

std::string FormatDateTime(DateTime instant) {
    const LocalTime local = ToLocal(instant);
    const local_days day = floor<days>(local);
    const year_month_day date{day};
    // Drops the milliseconds, so parsing the text again gives the instant only to the second.
    const hh_mm_ss<seconds> time{floor<seconds>(local - day)};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    constexpr std::size_t kLength = 19;  // yyyy-MM-dd HH:mm:ss
    // Only the separators are checked here; the characters between them are left to Digits.
    if (text.size() != kLength || !Has(text, 4, '-') || !Has(text, 7, '-') || !Has(text, 10, ' ') ||
        !Has(text, 13, ':') || !Has(text, 16, ':')) {
        return std::nullopt;
    }
    const std::optional<year_month_day> date =
        RealDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
    const std::optional<int> hour = Digits(text, 11, 2);
    const std::optional<int> minute = Digits(text, 14, 2);
    const std::optional<int> second = Digits(text, 17, 2);
    // All fields are known to be present before the ranges are read, since || stops at the first
    // missing one. Hour 24 and second 60 are refused.
    if (!date || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return FromLocal(local_days{*date} + hours{*hour} + minutes{*minute} + seconds{*second});
}

std::string FormatCompactDate(year_month_day date) {
    return fmt::format("{:04}{:02}{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::optional<year_month_day> ParseCompactDate(std::string_view text) {
    if (text.size() != 8) {
        return std::nullopt;
    }
    return RealDate(Digits(text, 0, 4), Digits(text, 4, 2), Digits(text, 6, 2));
}

std::optional<year_month_day> ParseLeadingDate(std::string_view text) {
    constexpr std::size_t kDateLength = 10;
    // A text of exactly ten characters is accepted, and a longer one needs a space at index 10.
    // Shorter texts get past this test but fail in Digits or on a separator.
    if (text.size() > kDateLength && text[kDateLength] != ' ') {
        return std::nullopt;
    }
    if (Has(text, 4, '-') && Has(text, 7, '-')) {
        return RealDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
    }
    if (Has(text, 2, '/') && Has(text, 5, '/')) {
        // Month first: "12/25/2026" takes the year from index 6, the month from 0 and the day from
        // 3.
        return RealDate(Digits(text, 6, 4), Digits(text, 0, 2), Digits(text, 3, 2));
    }
    return std::nullopt;
}

}  // namespace game
