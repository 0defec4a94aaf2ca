#include "engine/tween/TweenCreators.h"

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "engine/tween/Tweens.h"

namespace engine {

namespace {

enum class Channel : std::uint8_t { kPosition, kLocalPosition, kScale, kEuler, kLocalEuler };

glm::vec3 Read(const Transform& t, Channel channel) {
    switch (channel) {
        case Channel::kPosition:
            return t.position();
        case Channel::kLocalPosition:
            return t.localPosition();
        case Channel::kScale:
            return t.localScale();
        case Channel::kEuler:
            return t.eulerAngles();
        case Channel::kLocalEuler:
            return t.localEulerAngles();
    }
    return {};
}

void Write(Transform& t, Channel channel, const glm::vec3& v) {
    switch (channel) {
        case Channel::kPosition:
            t.SetPosition(v);
            return;
        case Channel::kLocalPosition:
            t.SetLocalPosition(v);
            return;
        case Channel::kScale:
            t.SetLocalScale(v);
            return;
        case Channel::kEuler:
            t.SetEulerAngles(v);
            return;
        case Channel::kLocalEuler:
            t.SetLocalEulerAngles(v);
            return;
    }
}

Tween VectorTween(Transform& transform, Channel channel, const glm::vec3& to, float duration) {
    const Ref<Transform> ref(transform);
    const bool euler = channel == Channel::kEuler || channel == Channel::kLocalEuler;
    return MakeTween(
        ref, euler ? TweenValue::kEuler : TweenValue::kVector3,
        [ref, channel] {
            const Transform* t = ref.Get();
            return t ? glm::vec4(Read(*t, channel), 0.f) : glm::vec4(0.f);
        },
        [ref, channel](const glm::vec4& v) {
            if (Transform* t = ref.Get()) {
                Write(*t, channel, glm::vec3(v));
            }
        },
        glm::vec4(to, 0.f), duration);
}

Tween AxisTween(Transform& transform, Channel channel, int axis, float to, float duration) {
    const Ref<Transform> ref(transform);
    return MakeTween(
        ref, TweenValue::kFloat,
        [ref, channel, axis] {
            const Transform* t = ref.Get();
            return glm::vec4(t ? Read(*t, channel)[axis] : 0.f, 0.f, 0.f, 0.f);
        },
        [ref, channel, axis](const glm::vec4& v) {
            if (Transform* t = ref.Get()) {
                glm::vec3 value = Read(*t, channel);
                value[axis] = v.x;
                Write(*t, channel, value);
            }
        },
        glm::vec4(to, 0.f, 0.f, 0.f), duration);
}

Tween QuaternionTween(Transform& transform, bool world, const glm::quat& to, float duration) {
    const Ref<Transform> ref(transform);
    return MakeTween(
        ref, TweenValue::kQuaternion,
        [ref, world] {
            const Transform* t = ref.Get();
            const glm::quat q = !t      ? glm::quat(1.f, 0.f, 0.f, 0.f)
                                : world ? t->rotation()
                                        : t->localRotation();
            return glm::vec4(q.x, q.y, q.z, q.w);
        },
        [ref, world](const glm::vec4& v) {
            if (Transform* t = ref.Get()) {
                const glm::quat q(v.w, v.x, v.y, v.z);
                world ? t->SetRotation(q) : t->SetLocalRotation(q);
            }
        },
        glm::vec4(to.x, to.y, to.z, to.w), duration);
}

}  // namespace

Tween MakeTween(Ref<Object> target, TweenValue kind, TweenGetter getter, TweenSetter setter,
                const glm::vec4& to, float duration) {
    TweenManager* manager = CurrentTweens();
    if (!manager) {
        spdlog::error("tween not created: no tween manager is registered");
        return {};
    }
    return Tween(manager, manager->CreateTween(std::move(target), kind, std::move(getter),
                                               std::move(setter), to, duration));
}

Sequence NewSequence(Object* owner) {
    TweenManager* manager = CurrentTweens();
    if (!manager) {
        spdlog::error("sequence not created: no tween manager is registered");
        return {};
    }
    return Sequence(manager, manager->CreateSequence(owner));
}

Tween DoMove(Transform& transform, const glm::vec3& to, float duration) {
    return VectorTween(transform, Channel::kPosition, to, duration);
}
Tween DoMoveX(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kPosition, 0, to, duration);
}
Tween DoMoveY(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kPosition, 1, to, duration);
}
Tween DoMoveZ(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kPosition, 2, to, duration);
}
Tween DoLocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return VectorTween(transform, Channel::kLocalPosition, to, duration);
}
Tween DoLocalMoveX(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kLocalPosition, 0, to, duration);
}
Tween DoLocalMoveY(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kLocalPosition, 1, to, duration);
}
Tween DoLocalMoveZ(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kLocalPosition, 2, to, duration);
}
Tween DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return VectorTween(transform, Channel::kEuler, eulerDegrees, duration);
}
Tween DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
    return VectorTween(transform, Channel::kLocalEuler, eulerDegrees, duration);
}
Tween DoRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
    return QuaternionTween(transform, true, to, duration);
}
Tween DoLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
    return QuaternionTween(transform, false, to, duration);
}

Tween DoLookAt(Transform& transform, const glm::vec3& worldPoint, float duration,
               const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPoint - transform.position();
    const float length = glm::length(direction);
    if (length < 1e-6f || glm::length(glm::cross(direction / length, worldUp)) < 1e-6f) {
        spdlog::warn("DoLookAt: no direction to face (point at the transform or along up)");
        return DoRotateQuaternion(transform, transform.rotation(), duration);
    }
    return DoRotateQuaternion(transform, glm::quatLookAtLH(direction / length, worldUp), duration);
}

Tween DoScale(Transform& transform, const glm::vec3& to, float duration) {
    return VectorTween(transform, Channel::kScale, to, duration);
}
Tween DoScale(Transform& transform, float uniform, float duration) {
    return VectorTween(transform, Channel::kScale, glm::vec3(uniform), duration);
}
Tween DoScaleX(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kScale, 0, to, duration);
}
Tween DoScaleY(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kScale, 1, to, duration);
}
Tween DoScaleZ(Transform& transform, float to, float duration) {
    return AxisTween(transform, Channel::kScale, 2, to, duration);
}

}  // namespace engine
