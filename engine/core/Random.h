#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// The game's one seeded generator (PCG32). Int ranges exclude the upper bound; float ranges
// include both ends.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static glm::vec2 insideUnitCircle();
    static std::uint32_t NextUInt();

private:
    static std::uint64_t& State();
};

}  // namespace engine
