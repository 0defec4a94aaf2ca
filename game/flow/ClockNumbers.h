#pragma once

#include <cmath>
#include <limits>

namespace game {

// `value` truncated toward zero and held to the int range (NaN gives 0): the stored whole-second
// and stock counters never wrap, however far the device clock jumps.
inline int TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(value < kLow ? kLow : value > kHigh ? kHigh : value));
}

}  // namespace game
