/*
 * Checks the generator through its shared static state: equal seeds must repeat a sequence, and
 * drawn values must keep to their ranges. Each test seeds before it draws, so its result does not
 * depend on the tests run before it.
 */
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"

namespace engine {
namespace random_test {

std::vector<std::uint32_t> Draw(std::uint64_t seed, int n) {
    Random::InitState(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(Random::NextUInt());
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    EXPECT_EQ(Draw(42, 16), Draw(42, 16));
    EXPECT_NE(Draw(42, 16), Draw(43, 16));
}

TEST(RandomTest, IntRangeExcludesUpperBoundAndCoversTheRest) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // The five values are -2, -1, 0, 1 and 2.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(4, 4), 4);  // empty range gives its lower end
    EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(RandomTest, FloatRangeIncludesBothEndsAndCircleIsInside) {
    Random::InitState(9);
    // The two start at the opposite ends, so only drawn values can bring them near 0 and 1.
    float lo = 1.f;
    float hi = 0.f;
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::Range(0.f, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.f + 1e-6f);
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.f - 1e-3f);
}

}  // namespace random_test
}  // namespace engine
