#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Transform.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// Reading and writing the transform properties tweens animate, as the vec4 every tween value
// travels in: one axis in x, a vector in xyz, a quaternion as (x, y, z, w). Only the tween code
// includes this.

inline glm::vec3 ReadVector(const Transform& t, TransformChannel channel) {
    switch (channel) {
        case TransformChannel::kPosition:
            return t.position();
        case TransformChannel::kLocalPosition:
            return t.localPosition();
        case TransformChannel::kScale:
            return t.localScale();
        case TransformChannel::kEuler:
            return t.eulerAngles();
        case TransformChannel::kLocalEuler:
            return t.localEulerAngles();
        default:
            return glm::vec3(0.f);
    }
}

inline void WriteVector(Transform& t, TransformChannel channel, const glm::vec3& v) {
    switch (channel) {
        case TransformChannel::kPosition:
            t.SetPosition(v);
            return;
        case TransformChannel::kLocalPosition:
            t.SetLocalPosition(v);
            return;
        case TransformChannel::kScale:
            t.SetLocalScale(v);
            return;
        case TransformChannel::kEuler:
            t.SetEulerAngles(v);
            return;
        case TransformChannel::kLocalEuler:
            t.SetLocalEulerAngles(v);
            return;
        default:
            return;
    }
}

inline glm::vec4 ReadChannel(const Transform& t, TransformChannel channel, std::int8_t axis) {
    if (channel == TransformChannel::kRotation || channel == TransformChannel::kLocalRotation) {
        const glm::quat q =
            channel == TransformChannel::kRotation ? t.rotation() : t.localRotation();
        return {q.x, q.y, q.z, q.w};
    }
    const glm::vec3 v = ReadVector(t, channel);
    return axis == kWholeValue ? glm::vec4(v, 0.f) : glm::vec4(v[axis], 0.f, 0.f, 0.f);
}

// One axis leaves the others as they are now, so several axis tweens may share a transform.
inline void WriteChannel(Transform& t, TransformChannel channel, std::int8_t axis,
                         const glm::vec4& value) {
    if (channel == TransformChannel::kRotation || channel == TransformChannel::kLocalRotation) {
        const glm::quat q(value.w, value.x, value.y, value.z);
        channel == TransformChannel::kRotation ? t.SetRotation(q) : t.SetLocalRotation(q);
        return;
    }
    if (axis == kWholeValue) {
        WriteVector(t, channel, glm::vec3(value));
        return;
    }
    // The common axis moves and scales read their local value straight from the transform.
    const auto withAxis = [axis, x = value.x](const glm::vec3& v) {
        return glm::vec3(axis == 0 ? x : v.x, axis == 1 ? x : v.y, axis == 2 ? x : v.z);
    };
    switch (channel) {
        case TransformChannel::kLocalPosition:
            t.SetLocalPosition(withAxis(t.localPosition()));
            return;
        case TransformChannel::kScale:
            t.SetLocalScale(withAxis(t.localScale()));
            return;
        default:
            WriteVector(t, channel, withAxis(ReadVector(t, channel)));
            return;
    }
}

}  // namespace engine
