#pragma once

#include <array>

#include <glm/vec3.hpp>

namespace game::GamePlay {

// The running formation: slot i is follower i's local position behind the leader. The values
// are exact; the two sides are deliberately not mirror images.
struct SoldierPos_AutoCreator {
    static constexpr std::array<glm::vec3, 34> Pos{{
        {-1.679999f, 0.f, -1.04f}, {1.74f, 0.f, -1.04f},      {0.f, 0.f, -2.f},
        {-1.679999f, 0.f, -3.04f}, {1.74f, 0.f, -3.04f},      {0.f, 0.f, -4.f},
        {-1.679999f, 0.f, -5.04f}, {1.74f, 0.f, -5.04f},      {0.f, 0.f, -6.f},
        {-3.37f, 0.f, -2.f},       {3.34f, 0.f, -2.f},        {-3.37f, 0.f, -4.f},
        {3.34f, 0.f, -4.f},        {-1.68f, 0.f, -7.04f},     {1.74f, 0.f, -7.04f},
        {-3.37f, 0.f, -6.f},       {3.34f, 0.f, -6.f},        {0.f, 0.f, -8.f},
        {-3.37f, 0.f, 0.f},        {3.34f, 0.f, 0.f},         {-3.37f, 0.f, -8.f},
        {3.34f, 0.f, -8.f},        {-1.679999f, 0.f, -9.04f}, {1.74f, 0.f, -9.04f},
        {-5.050001f, 0.f, -1.04f}, {5.03f, 0.f, -1.04f},      {-5.05f, 0.f, -3.04f},
        {5.03f, 0.f, -3.04f},      {-5.050001f, 0.f, -5.04f}, {5.03f, 0.f, -5.04f},
        {-5.050001f, 0.f, -7.04f}, {5.03f, 0.f, -7.04f},      {-1.679999f, 0.f, 1.01f},
        {1.74f, 0.f, 1.01f},
    }};
};

}  // namespace game::GamePlay
