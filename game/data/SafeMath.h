#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// Arithmetic for values that come from the player's stored progress: the results stay inside
// the int range instead of wrapping (which would be undefined, and turn a price into a gain).
namespace game {

// `value` as an int, held at INT_MIN or INT_MAX past them; NaN gives 0.
constexpr int SaturateToInt(double value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

constexpr int SaturateToInt(std::int64_t value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

constexpr int SaturatingAdd(int a, int b) {
    return SaturateToInt(std::int64_t{a} + b);
}

constexpr int SaturatingMul(int a, int b) {
    return SaturateToInt(std::int64_t{a} * b);
}

}  // namespace game
