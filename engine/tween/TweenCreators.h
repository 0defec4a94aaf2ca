#pragma once

#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// Creators of playing tweens on the registered manager (Tweens.h). Each animates from the value
// at its start (the first tick after any delay) to `to` over `duration` seconds, eased OutQuad
// unless set, and dies with its target. Without a registered manager they give a dead handle.

// Transform moves, rotations and scales. Per-axis tweens leave the other axes free, so several
// may run on one transform at once. Euler angles are degrees and turn the short way round.
Tween DoMove(Transform& transform, const glm::vec3& to, float duration);
Tween DoMoveX(Transform& transform, float to, float duration);
Tween DoMoveY(Transform& transform, float to, float duration);
Tween DoMoveZ(Transform& transform, float to, float duration);
Tween DoLocalMove(Transform& transform, const glm::vec3& to, float duration);
Tween DoLocalMoveX(Transform& transform, float to, float duration);
Tween DoLocalMoveY(Transform& transform, float to, float duration);
Tween DoLocalMoveZ(Transform& transform, float to, float duration);
Tween DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
Tween DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
Tween DoRotateQuaternion(Transform& transform, const glm::quat& to, float duration);
Tween DoLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration);
// Turns to face `worldPoint` as seen from where the transform is now.
Tween DoLookAt(Transform& transform, const glm::vec3& worldPoint, float duration,
               const glm::vec3& worldUp = {0.f, 1.f, 0.f});
Tween DoScale(Transform& transform, const glm::vec3& to, float duration);
Tween DoScale(Transform& transform, float uniform, float duration);
Tween DoScaleX(Transform& transform, float to, float duration);
Tween DoScaleY(Transform& transform, float to, float duration);
Tween DoScaleZ(Transform& transform, float to, float duration);

// An empty sequence; with an owner it dies with that object.
Sequence NewSequence(Object* owner = nullptr);

// Any tween from a getter and a setter on the registered manager; the typed creators below and
// those of other modules wrap it.
Tween MakeTween(Ref<Object> target, TweenValue kind, TweenGetter getter, TweenSetter setter,
                const glm::vec4& to, float duration);

// Generic float and vector tweens. `owner` is the object the getter and setter touch: the tween
// dies with it. Getter and setter are callables (float() and void(float), or the glm::vec3
// forms) whose captures fit in 64 bytes, typically a Ref to the owner and a value or two.
//
// Other modules build their tweens on DoFloat, for example an image fade:
//
//     Tween DoFade(Image& image, float to, float duration) {
//         const Ref<Image> ref(image);
//         return DoFloat(ref, [ref] { return ref ? ref->alpha() : 0.f; },
//                        [ref](float a) { if (ref) ref->SetAlpha(a); }, to, duration);
//     }
//
// and likewise image fill amount, canvas-group alpha and a camera's field of view.
template <class Getter, class Setter>
Tween DoFloat(Ref<Object> owner, Getter getter, Setter setter, float to, float duration) {
    return MakeTween(
        std::move(owner), TweenValue::kFloat,
        [get = std::move(getter)]() mutable { return glm::vec4(get(), 0.f, 0.f, 0.f); },
        [set = std::move(setter)](const glm::vec4& v) mutable { set(v.x); },
        glm::vec4(to, 0.f, 0.f, 0.f), duration);
}

template <class Getter, class Setter>
Tween DoVector3(Ref<Object> owner, Getter getter, Setter setter, const glm::vec3& to,
                float duration) {
    return MakeTween(
        std::move(owner), TweenValue::kVector3,
        [get = std::move(getter)]() mutable { return glm::vec4(get(), 0.f); },
        [set = std::move(setter)](const glm::vec4& v) mutable { set(glm::vec3(v)); },
        glm::vec4(to, 0.f), duration);
}

}  // namespace engine
