/*
 * Checks the easing curves for exact end points, clamped input, steady rise, known values and
 * symmetry, and checks that names map back to curves. AllEases builds the list of curves from the
 * enum's range. Overshoots and Bounces mark the curves that the steady-rise test has to skip,
 * because they leave the range from 0 to 1 or turn back on their way.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine {
namespace ease_test {

// Counts from 0 up to InOutBounce, so it is complete only while the enum values have no gaps and
// InOutBounce stays last. A curve added after it would go untested.
std::vector<Ease> AllEases() {
    std::vector<Ease> eases;
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        eases.push_back(static_cast<Ease>(i));
    }
    return eases;
}

bool Overshoots(Ease ease) {
    switch (ease) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return true;
        default:
            return false;
    }
}

// These curves fall back between bounces, so they fail a steady-rise check without ever passing 1.
bool Bounces(Ease ease) {
    return ease == Ease::InBounce || ease == Ease::OutBounce || ease == Ease::InOutBounce;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (const Ease ease : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(Evaluate(ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(ease, 1.f), 1.f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.f);  // clamped
        EXPECT_EQ(Evaluate(ease, 2.f), 1.f);
        // NaN fails every ordered comparison, so a clamp does not necessarily catch it; the start
        // value is expected.
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.f);
    }
}

TEST(EaseTest, CurvesWithoutOvershootRiseSteadilyWithinTheRange) {
    for (const Ease ease : AllEases()) {
        if (Overshoots(ease) || Bounces(ease)) {
            continue;
        }
        SCOPED_TRACE(std::string(EaseName(ease)));
        float previous = 0.f;
        for (int i = 1; i <= 100; ++i) {
            const float value = Evaluate(ease, static_cast<float>(i) / 100.f);
            // The tolerance absorbs float rounding, and a flat stretch also passes.
            EXPECT_GE(value, previous - 1e-6f);
            EXPECT_LE(value, 1.f + 1e-6f);
            previous = value;
        }
    }
}

TEST(EaseTest, MidpointsMatchTheCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the curve formulas. InOutQuad at 0.75 is 1 - 2 * 0.25^2 = 0.875,
    // OutBounce at 0.2 is 7.5625 * 0.2^2 = 0.3025, and OutExpo at 0.5 is 1 - 2^-5 = 0.96875. The
    // Back rows lie outside 0 to 1 on purpose.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},       {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},    {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InOutSine, 0.5f, 0.5f},        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},    {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},     {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutExpo, 0.5f, 0.96875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (const Ease ease : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuint, Ease::InOutSine,
                            Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic}) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        for (const float t : {0.1f, 0.3f, 0.45f}) {
            // Holds when the second half is the first half turned about the point (0.5, 0.5).
            // InOutQuad at 0.1 and 0.9 gives 0.02 + 0.98 = 1.
            EXPECT_NEAR(Evaluate(ease, t) + Evaluate(ease, 1.f - t), 1.f, 1e-5f);
        }
    }
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesFallBackToOutQuad) {
    for (const Ease ease : AllEases()) {
        // Also needs the names to be unique: two curves sharing one would map back to the same
        // value.
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    EXPECT_EQ(EaseFromName("OutQuint"), Ease::OutQuint);
    EXPECT_EQ(EaseFromName("InOutSine"), Ease::InOutSine);
    EXPECT_EQ(EaseFromName("Wobbly"), Ease::OutQuad);
    EXPECT_EQ(EaseFromName(""), Ease::OutQuad);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace ease_test
}  // namespace engine
