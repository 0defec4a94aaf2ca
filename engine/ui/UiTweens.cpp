/*
 * Builds tweens of widget properties from a getter, a setter, a target and a duration. Getters and
 * setters hold a Ref to the widget and test it on each call, so a widget destroyed in mid-tween is
 * neither read nor written. Single values travel as a float, vec2 properties in a vec3 and colours
 * in a vec4.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/TweenCreators.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A tween of a vec2 property of a RectTransform, carried in the xy of a vector tween.
template <class Get, class Set>
Tween DoRectVector(RectTransform& rect, Get get, Set set, glm::vec2 to, float duration) {
    // The lambdas outlive this call, so they copy the Ref, get and set instead of referring to
    // locals.
    const Ref<RectTransform> ref(rect);
    // z is 0 at the start and at the target, and the setter drops it.
    return DoVector3(
        ref, [ref, get] { return ref ? glm::vec3(get(*ref), 0.f) : glm::vec3(0.f); },
        [ref, set](const glm::vec3& v) {
            if (ref) {
                set(*ref, glm::vec2(v));
            }
        },
        glm::vec3(to, 0.f), duration);
}

}  // namespace

Tween DoFade(Graphic& graphic, float toAlpha, float duration) {
    const Ref<Graphic> ref(graphic);
    return DoFloat(
        ref, [ref] { return ref ? ref->alpha() : 0.f; },
        [ref](float alpha) {
            if (ref) {
                ref->SetAlpha(alpha);
            }
        },
        toAlpha, duration);
}

Tween DoColor(Graphic& graphic, const Color& to, float duration) {
    const Ref<Graphic> ref(graphic);
    // The channels r, g, b, a travel as x, y, z, w; the getter, the setter and the target must all
    // keep this order.
    return MakeTween(
        ref, TweenValue::kVector4,
        [ref] {
            const Color c = ref ? ref->color() : Color::Clear();
            return glm::vec4(c.r, c.g, c.b, c.a);
        },
        [ref](const glm::vec4& v) {
            if (ref) {
                ref->SetColor({v.x, v.y, v.z, v.w});
            }
        },
        glm::vec4(to.r, to.g, to.b, to.a), duration);
}

Tween DoFillAmount(Image& image, float to, float duration) {
    const Ref<Image> ref(image);
    return DoFloat(
        ref, [ref] { return ref ? ref->fillAmount() : 0.f; },
        [ref](float amount) {
            if (ref) {
                ref->SetFillAmount(amount);
            }
        },
        to, duration);
}

// One tween fades a whole subtree, because graphics below the group are drawn with its alpha,
// except those under a group that ignores its parents.
Tween DoFade(CanvasGroup& group, float toAlpha, float duration) {
    const Ref<CanvasGroup> ref(group);
    return DoFloat(
        ref, [ref] { return ref ? ref->alpha() : 0.f; },
        [ref](float alpha) {
            if (ref) {
                ref->SetAlpha(alpha);
            }
        },
        toAlpha, duration);
}

Tween DoAnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    return DoRectVector(
        rect, [](const RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); }, to, duration);
}

Tween DoAnchorPosX(RectTransform& rect, float to, float duration) {
    const Ref<RectTransform> ref(rect);
    return DoFloat(
        ref, [ref] { return ref ? ref->anchoredPosition().x : 0.f; },
        [ref](float x) {
            if (ref) {
                // y is read afresh at each step, so something else may move it meanwhile: if y has
                // become 7 when x reaches 40, the position set is (40, 7).
                ref->SetAnchoredPosition({x, ref->anchoredPosition().y});
            }
        },
        to, duration);
}

Tween DoAnchorPosY(RectTransform& rect, float to, float duration) {
    const Ref<RectTransform> ref(rect);
    return DoFloat(
        ref, [ref] { return ref ? ref->anchoredPosition().y : 0.f; },
        [ref](float y) {
            if (ref) {
                // Keeps the current x, so this can run together with DoAnchorPosX. DoAnchorPos
                // writes both axes and would overwrite this y.
                ref->SetAnchoredPosition({ref->anchoredPosition().x, y});
            }
        },
        to, duration);
}

Tween DoSizeDelta(RectTransform& rect, glm::vec2 to, float duration) {
    // Each step writes both components, so a change made to either one during the tween is lost.
    return DoRectVector(
        rect, [](const RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, glm::vec2 v) { r.SetSizeDelta(v); }, to, duration);
}

}  // namespace engine
