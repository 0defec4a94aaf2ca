#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/InplaceFunction.h"

namespace engine {

// What a loop does when it starts again: jump back, play backwards, or continue from where the
// previous loop ended.
enum class LoopType : std::uint8_t { kRestart, kYoyo, kIncremental };

// How the animated value is interpolated. Every value travels as a vec4: a float in x, a vector
// in xyz, a quaternion as (x, y, z, w); euler angles are degrees that take the short way round.
enum class TweenValue : std::uint8_t { kFloat, kVector3, kVector4, kQuaternion, kEuler };

// A transform property a tween writes directly, or kCustom for one reached through a getter and
// a setter. Positions, scales and euler angles are vectors (one axis of them, or all three);
// rotations are quaternions.
enum class TransformChannel : std::uint8_t {
    kCustom,
    kPosition,
    kLocalPosition,
    kScale,
    kEuler,
    kLocalEuler,
    kRotation,
    kLocalRotation,
};

// The axis of a transform channel that means all of it.
inline constexpr std::int8_t kWholeValue = -1;

// Identifies one tween of a manager; a killed tween's id never matches again.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

// Reads and writes the animated property. Captures stay small (a handle and an axis), so they
// live inline.
using TweenGetter = InplaceFunction<glm::vec4(), 64>;
using TweenSetter = InplaceFunction<void(const glm::vec4&), 64>;

}  // namespace engine
