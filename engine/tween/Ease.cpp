/*
 * Computes easing curves and translates between curves and their names. Evaluate settles the two
 * ends itself and leaves the times between them to Curve, which picks the formula. Most of the
 * out-curves are an in-curve run backwards, 1 - in(1 - t), and most in-out curves are joined from
 * two half-size copies by InOut; bounce starts from its out-curve instead. The name table is
 * indexed by the enum value, so its order has to follow the enum.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// InOut halves a curve and its dip with it. The larger factor, about 2.595, dips to about -0.2,
// which halved matches the -0.1 of kBack.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) {
        return n * t * t;
    }
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out from an in-curve: the first half runs it, the second half mirrors it.
template <class F>
float InOut(float t, F in) {
    // With a square in-curve, 0.25 gives in(0.5) * 0.5 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
    // The halves meet at 0.5 because in(1) is 1.
    return t < 0.5f ? in(2.f * t) * 0.5f : 1.f - in(2.f - 2.f * t) * 0.5f;
}

float Power(float t, int n) {
    float r = 1.f;
    for (int i = 0; i < n; ++i) {
        r *= t;
    }
    return r;
}

float InPower(float t, int n) {
    return Power(t, n);
}

float OutPower(float t, int n) {
    return 1.f - Power(1.f - t, n);
}

float InExpo(float t) {
    // The power never reaches 0 (at t = 0 it is 2^-10, about 0.001), so the start is set by hand.
    return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f);
}

float InCirc(float t) {
    // The max keeps a negative number out of the square root, which would give NaN.
    return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
}

float InBack(float t, float s) {
    // Negative while t is below s / (s + 1), about 0.63 for kBack: this is the pull back before
    // the start. At t = 1 the bracket is 1 whatever s is.
    return t * t * ((s + 1.f) * t - s);
}

float InElastic(float t) {
    constexpr float c = 2.f * kPi / 3.f;
    // The phase is chosen so that at t = 1 the sine is sin(-pi/2) = -1 and the result is exactly
    // the end value, 1.
    return -std::exp2(10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c);
}

float OutElastic(float t) {
    constexpr float c = 2.f * kPi / 3.f;
    return std::exp2(-10.f * t) * std::sin((t * 10.f - 0.75f) * c) + 1.f;
}

float InOutElastic(float t) {
    constexpr float c = 2.f * kPi / 4.5f;
    // At t = 0.5 the angle is -pi/2, so s is -1 and both branches below give 0.5.
    const float s = std::sin((20.f * t - 11.125f) * c);
    return t < 0.5f ? -0.5f * std::exp2(20.f * t - 10.f) * s
                    : 0.5f * std::exp2(-20.f * t + 10.f) * s + 1.f;
}

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(kPi * t));
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOut(t, [](float x) { return InPower(x, 2); });
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOut(t, [](float x) { return InPower(x, 3); });
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOut(t, [](float x) { return InPower(x, 4); });
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOut(t, [](float x) { return InPower(x, 5); });
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return 1.f - InExpo(1.f - t);
        case Ease::InOutExpo:
            return InOut(t, InExpo);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return 1.f - InCirc(1.f - t);
        case Ease::InOutCirc:
            return InOut(t, InCirc);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBack:
            return InBack(t, kBack);
        case Ease::OutBack:
            return 1.f - InBack(1.f - t, kBack);
        case Ease::InOutBack:
            return InOut(t, [](float x) { return InBack(x, kBackInOut); });
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, [](float x) { return 1.f - OutBounce(1.f - x); });
    }
    // Reached only by a value that is not an enumerator, which then runs as linear.
    return t;
}

// Sized by the last enumerator. A curve added to the enum needs its name at the same position
// here, and one added after InOutBounce needs the size expression changed as well.
constexpr std::array<std::string_view, static_cast<std::size_t>(Ease::InOutBounce) + 1> kNames{
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
    "InOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    // Exact ends whatever the rounding of the curve, so a finished tween lands on its end value.
    if (!(t > 0.f)) {
        // The negated comparison also catches NaN, which gives 0 instead of spreading into the
        // tweened value.
        return 0.f;
    }
    if (t >= 1.f) {
        return 1.f;
    }
    return Curve(ease, t);
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

// Matches the whole name, case included; the position found is the enum value.
Ease EaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    spdlog::warn("unknown ease '{}', using {}", name, EaseName(kDefaultEase));
    return kDefaultEase;
}

}  // namespace engine
