/*
 * Reads saved date-times in more than one text form. ParseSavedDateTime tries the stored form
 * first and turns to the culture forms only when that fails. There a Reader consumes the text from
 * the left, first the date, then the time with an optional half-day mark before or after it. The
 * fields are then checked as a whole and converted from local time to an instant.
 */
#include "game/flow/DateTimeCulture.h"

#include <array>

#include "game/flow/DateTimeLocal.h"
#include "game/flow/DateTimeText.h"

namespace game {

using namespace std::chrono;

namespace {

// Reads the text left to right; every step fails (gives none or false) without moving on.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return text_.empty(); }

    // One to `maxDigits` decimal digits.
    std::optional<int> Number(std::size_t maxDigits) {
        std::size_t n = 0;
        int value = 0;
        while (n < text_.size() && n < maxDigits && text_[n] >= '0' && text_[n] <= '9') {
            value = value * 10 + (text_[n] - '0');
            ++n;
        }
        // A further digit after the allowed count is a failure, not the start of the next field:
        // Number(2) on "123" gives none and leaves the text as it was.
        if (n == 0 || (n < text_.size() && text_[n] >= '0' && text_[n] <= '9')) {
            return std::nullopt;
        }
        text_.remove_prefix(n);
        return value;
    }

    bool Take(std::string_view word) {
        if (!text_.starts_with(word)) {
            return false;
        }
        text_.remove_prefix(word.size());
        return true;
    }

private:
    std::string_view text_;
};

struct Date {
    int year;
    int month;
    int day;
};

// "y/M/d", "M/d/y" or "d/M/y" (with '/' or '.'), the order told by where the four-digit
// year stands and which number can be a month.
std::optional<Date> ReadDate(Reader& reader) {
    // The number is tested only after the separator loop, but a failed read still ends in none.
    const std::optional<int> a = reader.Number(4);
    char separator = 0;
    for (const char c : {'/', '.'}) {  // dashes are the stored form's, read exactly
        if (reader.Take(std::string_view(&c, 1))) {
            separator = c;
            break;
        }
    }
    if (!a || separator == 0) {
        return std::nullopt;
    }
    const std::optional<int> b = reader.Number(2);
    // The second separator must be the same as the first, so "25.12/2026" is refused.
    if (!b || !reader.Take(std::string_view(&separator, 1))) {
        return std::nullopt;
    }
    const std::optional<int> c = reader.Number(4);
    if (!c) {
        return std::nullopt;
    }
    // A first number of 1000 or more is taken as the year, which makes the order year, month, day.
    if (*a >= 1000) {
        return Date{*a, *b, *c};
    }
    if (*c < 1000) {
        return std::nullopt;
    }
    // A dot always means day first. With slashes, 25/12/2026 is day first because 25 cannot be a
    // month, while 05/04/2026 is read as May 4.
    const bool dayFirst = separator == '.' || *a > 12;
    return dayFirst ? Date{*c, *b, *a} : Date{*c, *a, *b};
}

enum class HalfDay { kNone, kAm, kPm };

HalfDay ReadHalfDay(Reader& reader) {
    for (const std::string_view am : {"AM", "am", "上午"}) {
        if (reader.Take(am)) {
            return HalfDay::kAm;
        }
    }
    for (const std::string_view pm : {"PM", "pm", "下午"}) {
        if (reader.Take(pm)) {
            return HalfDay::kPm;
        }
    }
    return HalfDay::kNone;
}

std::optional<DateTime> ParseCultureDateTime(std::string_view text) {
    Reader reader(text);
    const std::optional<Date> date = ReadDate(reader);
    if (!date || !reader.Take(" ")) {
        return std::nullopt;
    }
    HalfDay half = ReadHalfDay(reader);
    if (half != HalfDay::kNone && !reader.Take(" ")) {
        return std::nullopt;
    }
    const std::optional<int> hour = reader.Number(2);
    if (!hour || !reader.Take(":")) {
        return std::nullopt;
    }
    const std::optional<int> minute = reader.Number(2);
    // Seconds may be left out and count as 0, but a colon with no number after it fails.
    const std::optional<int> second = reader.Take(":") ? reader.Number(2) : std::optional<int>(0);
    if (!minute || !second) {
        return std::nullopt;
    }
    // Looks for a trailing mark only if none came before the time, so a text with both is refused
    // at the AtEnd test.
    if (half == HalfDay::kNone && reader.Take(" ")) {
        half = ReadHalfDay(reader);
        if (half == HalfDay::kNone) {
            return std::nullopt;
        }
    }
    if (!reader.AtEnd() || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    int hour24 = *hour;
    if (half != HalfDay::kNone) {
        if (hour24 < 1 || hour24 > 12) {
            return std::nullopt;
        }
        // The remainder turns 12 into 0 before the afternoon offset is added: 12 AM gives 0, 12 PM
        // gives 12 and 9 PM gives 21.
        hour24 = hour24 % 12 + (half == HalfDay::kPm ? 12 : 0);
    } else if (hour24 > 23) {
        return std::nullopt;
    }
    const year_month_day day{year{date->year}, month{static_cast<unsigned>(date->month)},
                             std::chrono::day{static_cast<unsigned>(date->day)}};
    // ReadDate only sorts the numbers into fields; an impossible date such as February 30 is
    // refused here.
    if (date->year < 1 || !day.ok()) {
        return std::nullopt;
    }
    return FromLocal(local_days{day} + hours{hour24} + minutes{*minute} + seconds{*second});
}

}  // namespace

std::optional<DateTime> ParseSavedDateTime(std::string_view text) {
    if (std::optional<DateTime> stored = ParseDateTime(text)) {
        return stored;
    }
    return ParseCultureDateTime(text);
}

}  // namespace game
