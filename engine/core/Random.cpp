/*
 * Keeps one shared 64-bit state and derives each kind of random value from NextUInt. Since all
 * callers draw from the same sequence, adding or removing a draw changes the results that follow
 * it.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;
}  // namespace

std::uint64_t& Random::State() {
    static std::uint64_t state = 0x853c49e6748fea9bull;
    return state;
}

void Random::InitState(std::uint64_t seed) {
    // The first step from zero brings in the increment, and the second mixes the seed through the
    // state before a value is handed out.
    State() = 0;
    NextUInt();
    State() += seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    std::uint64_t& state = State();
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The top five bits of the old state choose the rotation. Masking with 31 turns the left shift
    // into 0 when rot is 0, where a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the lower bound without using up a draw.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Lemire's multiply-shift: unbiased enough for game use and branch-free.
    const std::uint64_t scaled = static_cast<std::uint64_t>(NextUInt()) * span;
    // For Range(3, 7) the span is 4; a draw of 0x80000000 times 4 is 2^33, whose upper half is 2,
    // so the result is 5.
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(scaled >> 32u));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps so that both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8u) / static_cast<float>((1u << 24u) - 1u);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

glm::vec2 Random::insideUnitCircle() {
    const float angle = value() * 6.28318530718f;
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, and
    // that inner circle holds a quarter of the disc.
    const float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
