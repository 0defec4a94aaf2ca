#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "game/flow/Clock.h"

namespace game {

// The stored form of a date-time: "yyyy-MM-dd HH:mm:ss" on the device's local clock, the same in
// every language setting.
std::string FormatDateTime(DateTime instant);

// Reads exactly the stored form back: a real calendar date (years 0001 to 9999) and time of day;
// none for anything else.
std::optional<DateTime> ParseDateTime(std::string_view text);

// A date as eight digits, "yyyyMMdd".
std::string FormatCompactDate(std::chrono::year_month_day date);

// Exactly eight digits naming a real calendar date; none otherwise.
std::optional<std::chrono::year_month_day> ParseCompactDate(std::string_view text);

// The date that starts a date-time text, "yyyy-MM-dd" or "MM/dd/yyyy", followed by nothing or by
// a space and a time of day that is not read; none otherwise.
std::optional<std::chrono::year_month_day> ParseLeadingDate(std::string_view text);

}  // namespace game
