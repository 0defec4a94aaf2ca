#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Easing curves: map the normalized time of a tween (0..1) to its progress. Every curve starts at
// 0 and ends at 1; Back and Elastic overshoot in between.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress of the curve at normalized time t (clamped to 0..1).
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

// The curve with that name ("OutQuint"); an unknown name logs a warning and gives the default.
Ease EaseFromName(std::string_view name);

}  // namespace engine
