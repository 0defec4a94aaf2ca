/*
 * Builds tweens and sequences on the manager that CurrentTweens() returns, and wraps the new ids
 * in handles. The transform creators choose a channel and pass through a helper that packs the end
 * value into a vec4, then through TransformTween. MakeTween takes a getter and setter instead, for
 * values that are not transform channels. If no manager is registered, an error is logged and a
 * default handle comes back, on which chained settings do nothing.
 */
#include "engine/tween/TweenCreators.h"

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "engine/tween/Tweens.h"

namespace engine {

namespace {

Tween TransformTween(Transform& transform, TransformChannel channel, std::int8_t axis,
                     const glm::vec4& to, float duration) {
    TweenManager* manager = CurrentTweens();
    if (!manager) {
        spdlog::error("tween not created: no tween manager is registered");
        return {};
    }
    return Tween(manager, manager->CreateTransformTween(transform, channel, axis, to, duration));
}

Tween VectorTween(Transform& transform, TransformChannel channel, const glm::vec3& to,
                  float duration) {
    return TransformTween(transform, channel, kWholeValue, glm::vec4(to, 0.f), duration);
}

// The end value sits in x whichever axis is animated, as ReadChannel and WriteChannel expect:
// DoMoveY to 5 sends (5, 0, 0, 0) with axis 1.
Tween AxisTween(Transform& transform, TransformChannel channel, std::int8_t axis, float to,
                float duration) {
    return TransformTween(transform, channel, axis, glm::vec4(to, 0.f, 0.f, 0.f), duration);
}

Tween QuaternionTween(Transform& transform, TransformChannel channel, const glm::quat& to,
                      float duration) {
    // Packed as x, y, z, w to match WriteChannel, which puts w first again when it rebuilds the
    // glm::quat.
    return TransformTween(transform, channel, kWholeValue, glm::vec4(to.x, to.y, to.z, to.w),
                          duration);
}

}  // namespace

Tween MakeTween(Ref<Object> target, TweenValue kind, TweenGetter getter, TweenSetter setter,
                const glm::vec4& to, float duration) {
    TweenManager* manager = CurrentTweens();
    if (!manager) {
        spdlog::error("tween not created: no tween manager is registered");
        return {};
    }
    // target, getter and setter are taken by value and moved onward, so their captures are handed
    // over, not copied again.
    return Tween(manager, manager->CreateTween(std::move(target), kind, std::move(getter),
                                               std::move(setter), to, duration));
}

// owner may be null and is passed on as it is.
Sequence NewSequence(Object* owner) {
    TweenManager* manager = CurrentTweens();
    if (!manager) {
        spdlog::error("sequence not created: no tween manager is registered");
        return {};
    }
    return Sequence(manager, manager->CreateSequence(owner));
}

Tween DoMove(Transform& transform, const glm::vec3& to, float duration) {
    return VectorTween(transform, TransformChannel::kPosition, to, duration);
}
// Axis numbers index the vector, 0 for x, 1 for y and 2 for z. WriteChannel reads the other two
// back at each write, which lets DoMoveX and DoMoveZ overlap.
Tween DoMoveX(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kPosition, 0, to, duration);
}
Tween DoMoveY(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kPosition, 1, to, duration);
}
Tween DoMoveZ(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kPosition, 2, to, duration);
}
Tween DoLocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return VectorTween(transform, TransformChannel::kLocalPosition, to, duration);
}
Tween DoLocalMoveX(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kLocalPosition, 0, to, duration);
}
Tween DoLocalMoveY(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kLocalPosition, 1, to, duration);
}
Tween DoLocalMoveZ(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kLocalPosition, 2, to, duration);
}
// Animates three angles through the Euler channel, whereas the quaternion versions below animate
// the rotation as a single value.
Tween DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return VectorTween(transform, TransformChannel::kEuler, eulerDegrees, duration);
}
Tween DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return VectorTween(transform, TransformChannel::kLocalEuler, eulerDegrees, duration);
}
Tween DoRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
    return QuaternionTween(transform, TransformChannel::kRotation, to, duration);
}
Tween DoLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
    return QuaternionTween(transform, TransformChannel::kLocalRotation, to, duration);
}

Tween DoLookAt(Transform& transform, const glm::vec3& worldPoint, float duration,
               const glm::vec3& worldUp) {
    // Measured once, at creation: if the transform moves during a delay or the turn itself, the
    // final rotation stays the same.
    const glm::vec3 direction = worldPoint - transform.position();
    const float length = glm::length(direction);
    // The length test comes first, so the division is never reached with a length near 0. The
    // cross product vanishes when direction and up are parallel, which leaves the roll undefined:
    // from the origin, the point (0, 5, 0) with up (0, 1, 0) gives 0.
    if (length < 1e-6f || glm::length(glm::cross(direction / length, worldUp)) < 1e-6f) {
        spdlog::warn("DoLookAt: no direction to face (point at the transform or along up)");
        // Tweening to the present rotation still gives the caller a handle with the requested
        // duration, so chained callbacks and sequence timing keep working.
        return DoRotateQuaternion(transform, transform.rotation(), duration);
    }
    // quatLookAtLH needs a unit direction and turns +z towards it: from (1, 0, 0) to (1, 0, 4) the
    // offset (0, 0, 4) becomes (0, 0, 1), which is no rotation.
    return DoRotateQuaternion(transform, glm::quatLookAtLH(direction / length, worldUp), duration);
}

Tween DoScale(Transform& transform, const glm::vec3& to, float duration) {
    return VectorTween(transform, TransformChannel::kScale, to, duration);
}
// A uniform 2 becomes (2, 2, 2) in one whole-value tween, so it overwrites all three axes and
// would compete with a DoScaleX running on the same transform.
Tween DoScale(Transform& transform, float uniform, float duration) {
    return VectorTween(transform, TransformChannel::kScale, glm::vec3(uniform), duration);
}
Tween DoScaleX(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kScale, 0, to, duration);
}
Tween DoScaleY(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kScale, 1, to, duration);
}
Tween DoScaleZ(Transform& transform, float to, float duration) {
    return AxisTween(transform, TransformChannel::kScale, 2, to, duration);
}

}  // namespace engine
