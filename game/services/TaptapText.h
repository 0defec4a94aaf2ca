#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The start screen's texts and version numbers.
namespace game::taptap_text {

// "倒计时:H:MM:SS" for t seconds (hours as many digits as they have; a negative t shows 0).
std::string Countdown(std::int64_t t);

// Large numbers with a unit: 10^18 "U", 10^15 "Q", 10^12 "T", 10^9 "B", 10^6 "M" with one
// decimal, 1000 "K" with two, below that the whole part (999.9 → "999", 1500 → "1.50K").
std::string NumberText(double n);

// "MAJOR.MINOR.PATCH[.more]" with every part a decimal number; none for anything else.
std::optional<std::array<std::uint32_t, 3>> ParseVersion(std::string_view version);
// Whether `newest` is a later version than `current`, part by part; false when either does not
// read.
bool IsNewerVersion(std::string_view current, std::string_view newest);

}  // namespace game::taptap_text
