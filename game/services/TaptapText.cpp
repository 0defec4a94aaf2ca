/*
 * Formats countdowns and large amounts for display, and parses and compares dotted version
 * numbers. The functions keep no state, so they can be called in any order; IsNewerVersion relies
 * on ParseVersion to reject malformed input.
 */
#include "game/services/TaptapText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game::taptap_text {
namespace {

std::string TwoDigits(std::int64_t value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

std::string WithDecimals(double value, int decimals, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s", decimals, value, unit);
    return text;
}

}  // namespace

std::string Countdown(std::int64_t t) {
    if (t < 0) {
        t = 0;
    }
    const std::int64_t hours = t / 3600 - (t / 216000) * 60;
    // Whole minutes less those already counted as hours: 3725 seconds gives 62 - 60 = 2, shown as
    // 1:02:05.
    const std::int64_t minutes = t / 60 - (t / 3600) * 60;
    const std::int64_t seconds = t % 60;
    return "倒计时:" + std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string NumberText(double n) {
    struct Unit {
        double threshold;
        const char* name;
        int decimals;
    };
    static constexpr Unit kUnits[] = {{1e18, "U", 1}, {1e15, "Q", 1}, {1e12, "T", 1},
                                      {1e9, "B", 1},  {1e6, "M", 1},  {1e3, "K", 2}};
    if (!std::isfinite(n)) {
        return "0";
    }
    // The first threshold reached wins, so the table must stay in descending order. Negative
    // numbers match none and fall through to the floor below.
    for (const Unit& unit : kUnits) {
        if (n >= unit.threshold) {
            return WithDecimals(n / unit.threshold, unit.decimals, unit.name);
        }
    }
    // Flooring first stops the formatter from rounding 999.9 up to 1000.
    return WithDecimals(std::floor(n), 0, "");
}

std::optional<std::array<std::uint32_t, 3>> ParseVersion(std::string_view version) {
    std::array<std::uint32_t, 3> parts{};
    std::size_t count = 0;
    while (true) {
        const std::size_t dot = version.find('.');
        const std::string_view part = version.substr(0, dot);
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The number must fill the whole part, so "2b" fails, as do an empty part and a value
        // beyond 32 bits.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) {
            return std::nullopt;
        }
        if (count < parts.size()) {
            parts[count] = value;
        }
        ++count;
        if (dot == std::string_view::npos) {
            break;
        }
        version.remove_prefix(dot + 1);
    }
    if (count < parts.size()) {
        return std::nullopt;
    }
    return parts;
}

bool IsNewerVersion(std::string_view current, std::string_view newest) {
    const auto app = ParseVersion(current);
    const auto cloud = ParseVersion(newest);
    // Arrays compare numerically from the first part on, so 1.9.3 is older than 1.10.0; equal
    // versions give false.
    return app && cloud && *app < *cloud;
}

}  // namespace game::taptap_text
