/*
 * Computes UI rectangles from the parent's rectangle and keeps the Transforms in step with them. A
 * rectangle is worked out on demand by walking up the parents, but positions are stored in the
 * Transforms, so a layout change has to push new positions down the tree. Changes to anchors,
 * pivot and size go through ChangeLayout, which hands the old and new rectangles to the children,
 * and FollowParent repeats the step below them. parts() separately caches the object's UI
 * components for repeated lookups.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

glm::vec2 RectTransform::anchoredPosition() const {
    return LocalXY() - AnchorReference(parentRect());
}

void RectTransform::SetAnchorMin(glm::vec2 anchorMin) {
    SetAnchors(anchorMin, anchorMax_);
}

void RectTransform::SetAnchorMax(glm::vec2 anchorMax) {
    SetAnchors(anchorMin_, anchorMax);
}

// Both values are checked before either is stored, so one bad corner leaves both anchors as they
// were.
void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    if (Accept(anchorMin, "anchorMin") && Accept(anchorMax, "anchorMax")) {
        ChangeLayout([&] {
            anchorMin_ = anchorMin;
            anchorMax_ = anchorMax;
        });
    }
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    if (Accept(pivot, "pivot")) {
        ChangeLayout([&] { pivot_ = pivot; });
    }
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    if (Accept(sizeDelta, "sizeDelta")) {
        ChangeLayout([&] { sizeDelta_ = sizeDelta; });
    }
}

// Moves the Transform alone. The rectangle is relative to the pivot and does not change, so the
// children need no update.
void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    if (Accept(position, "anchoredPosition")) {
        PlaceAt(AnchorReference(parentRect()) + position);
    }
}

void RectTransform::SetSize(glm::vec2 size) {
    if (Accept(size, "size")) {
        // RectInParent solved for sizeDelta: in a parent 400 wide with anchors 0 and 1, a width of
        // 300 stores -100. The size is not pinned; it changes again when a stretched parent does.
        SetSizeDelta(size - parentRect().size * (anchorMax_ - anchorMin_));
    }
}

Rect RectTransform::rect() const {
    return RectInParent(parentRect());
}

RectTransform* RectTransform::parentRectTransform() const {
    const Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    // With an empty parent rectangle the anchors have no effect and the size is just sizeDelta.
    return parent ? parent->rect() : Rect{};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const glm::vec2 lo = r.min;
    const glm::vec2 hi = r.max();
    const Transform& t = transform();
    return {t.TransformPoint({lo.x, lo.y, 0.f}), t.TransformPoint({lo.x, hi.y, 0.f}),
            t.TransformPoint({hi.x, hi.y, 0.f}), t.TransformPoint({hi.x, lo.y, 0.f})};
}

const UiParts& RectTransform::parts() const {
    const auto& components = gameObject().components();
    bool known = partsKnown_ && components.size() == partsKeyCount_;
    for (std::size_t i = 0; known && i < components.size(); ++i) {
        const HandleTable::Id id = components[i]->handleId();
        // The generation is compared as well as the slot, so a new component that reuses an old
        // slot does not pass for the old one.
        known = id.slot == partsKey_[i].slot && id.generation == partsKey_[i].generation;
    }
    if (known) {
        return parts_;
    }
    parts_ = {};
    for (const auto& component : components) {
        Component* c = component.get();
        // The first component of each kind wins; later ones of that kind are passed over.
        if (auto* graphic = dynamic_cast<Graphic*>(c); graphic && !parts_.graphic) {
            parts_.graphic = graphic;
        } else if (auto* group = dynamic_cast<const CanvasGroup*>(c); group && !parts_.group) {
            parts_.group = group;
        } else if (auto* mask = dynamic_cast<const RectMask*>(c); mask && !parts_.mask) {
            parts_.mask = mask;
        } else if (auto* canvas = dynamic_cast<const Canvas*>(c); canvas && !parts_.canvas) {
            parts_.canvas = canvas;
        }
    }
    // Objects with very many components are looked at every time.
    partsKnown_ = components.size() <= kPartsKeySize;
    // Zero when there are too many components, so the loop below never writes past the end of
    // partsKey_.
    partsKeyCount_ = static_cast<std::uint8_t>(partsKnown_ ? components.size() : 0);
    for (std::size_t i = 0; i < partsKeyCount_; ++i) {
        partsKey_[i] = components[i]->handleId();
    }
    return parts_;
}

bool RectTransform::SetParent(Transform* parent, bool worldPositionStays) {
    // Both are read before reparenting, because afterwards they would be measured against the new
    // parent's rectangle.
    const glm::vec2 anchored = anchoredPosition();
    const Rect before = rect();
    if (!transform().SetParent(parent, worldPositionStays)) {
        return false;
    }
    if (!worldPositionStays) {
        SetAnchoredPosition(anchored);
    }
    // Stretched anchors can give another size under the new parent, which the children must follow
    // even when the world position was kept.
    ChildrenFollow(before, rect());
    return true;
}

Rect RectTransform::RectInParent(const Rect& parent) const {
    const glm::vec2 size = parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The corner lies pivot * size below and left of the origin. For a 400x200 parent, anchors 0
    // to 1, sizeDelta (-20, -20) and pivot 0.5, the size is 380x180 and min is (-190, -90).
    return {-pivot_ * size, size};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    // The pivot fraction is taken within the anchor box, not the parent. With parent min -200,
    // width 400 and anchors 0.25 to 0.75, pivot 0 gives -100 and pivot 0.5 gives 0.
    return parent.min + parent.size * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::LocalXY() const {
    return glm::vec2(transform().localPosition());
}

void RectTransform::PlaceAt(glm::vec2 localXY) {
    const glm::vec3 current = transform().localPosition();
    transform().SetLocalPosition({localXY.x, localXY.y, current.z});
}

// A NaN or infinity let through here would spread into the Transform and on to the children's
// positions.
bool RectTransform::Accept(glm::vec2 value, const char* what) const {
    if (std::isfinite(value.x) && std::isfinite(value.y)) {
        return true;
    }
    spdlog::error("RectTransform of '{}': {} ({}, {}) is not a finite value; ignored",
                  gameObject().name(), what, value.x, value.y);
    return false;
}

template <class Change>
void RectTransform::ChangeLayout(Change&& change) {
    const Rect parent = parentRect();
    // The offset and the old rectangle depend on the fields that change() overwrites, so they must
    // be taken first. The parent's rectangle does not, so one copy serves both sides.
    const glm::vec2 anchored = LocalXY() - AnchorReference(parent);
    const Rect before = RectInParent(parent);
    change();
    PlaceAt(AnchorReference(parent) + anchored);
    ChildrenFollow(before, RectInParent(parent));
}

void RectTransform::ChildrenFollow(const Rect& before, const Rect& after) {
    // Ends the walk down: a child with fixed anchors moves but keeps its rectangle, so nothing
    // below it needs new local positions.
    if (before == after) {
        return;
    }
    for (const Transform* child : transform().children()) {
        if (auto* rect = child->gameObject().GetComponent<RectTransform>()) {
            rect->FollowParent(before, after);
        }
    }
}

void RectTransform::FollowParent(const Rect& parentBefore, const Rect& parentAfter) {
    // The parent already reports its new rectangle by now, so the old one has to be passed in. If
    // a centred parent grows from 400 to 600 wide, a child anchored at 1 with local x 190 has
    // offset -10 from 200 and moves to 290.
    const glm::vec2 anchored = LocalXY() - AnchorReference(parentBefore);
    const Rect before = RectInParent(parentBefore);
    PlaceAt(AnchorReference(parentAfter) + anchored);
    ChildrenFollow(before, RectInParent(parentAfter));
}

RectTransform& CreateUiObject(Runtime& runtime, std::string name, Transform* parent) {
    return RequireRectTransform(runtime.CreateGameObject(std::move(name), parent));
}

RectTransform* FindLiveRectTransform(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (component.get() == &object.transform()) {
            continue;  // always there, never the one
        }
        const Component& candidate = *component;
        // RectTransform is final, so comparing exact types misses no subclass and makes the
        // static_cast valid.
        if (typeid(candidate) == typeid(RectTransform) && candidate.isActiveAndEnabled()) {
            return static_cast<RectTransform*>(component.get());
        }
    }
    return nullptr;
}

RectTransform& RequireRectTransform(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) {
        return *rect;
    }
    return *object.AddComponent<RectTransform>();
}

}  // namespace engine
