#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class Runtime;

// The UI components of one object, as the per-frame walks need them.
struct UiParts {
    Graphic* graphic = nullptr;
    const CanvasGroup* group = nullptr;
    const RectMask* mask = nullptr;
    const Canvas* canvas = nullptr;
};

// The rectangle of a UI object, laid out in its parent's rectangle as in the familiar UI
// toolkits:
//   anchor box           = the parent rectangle between the fractions anchorMin and anchorMax
//   size                 = anchor box size + sizeDelta
//   local position (x,y) = the anchor box point at the pivot fraction + anchoredPosition
// The Transform's local position is the one source of truth for where the object is:
// anchoredPosition is read from it, and setting anchoredPosition moves the Transform, so a tween
// on the Transform and a tween on anchoredPosition are the same thing. Anchors, pivot and
// sizeDelta live here. Changing this rectangle (anchors, pivot, size) keeps this object's
// anchoredPosition and that of every RectTransform below it; their Transforms move to follow.
// Units are the parent's local units; under a Canvas the world is the screen, in pixels.
// An object whose parent has no RectTransform is laid out in an empty rectangle at the origin.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;

    // Non-finite values are refused with a logged error.
    void SetAnchorMin(glm::vec2 anchorMin);
    void SetAnchorMax(glm::vec2 anchorMax);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta);
    void SetAnchoredPosition(glm::vec2 position);
    // The sizeDelta that gives the rectangle this size with the current anchors.
    void SetSize(glm::vec2 size);

    // This rectangle in its own local space (the pivot is the origin).
    Rect rect() const;
    // The same, given the parent's rectangle (saves walking up when it is known).
    Rect RectInParent(const Rect& parent) const;
    glm::vec2 size() const { return rect().size; }
    RectTransform* parentRectTransform() const;
    Rect parentRect() const;
    // World-space corners (screen pixels under a canvas): bottom-left, top-left, top-right,
    // bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;

    // The object's UI components; looked up again only when its components change.
    const UiParts& parts() const;

    // Reparents keeping the world position, or else the anchoredPosition (Transform::SetParent
    // with worldPositionStays false keeps the local position instead). False on a cycle.
    bool SetParent(Transform* parent, bool worldPositionStays = true);

private:
    glm::vec2 AnchorReference(const Rect& parent) const;
    glm::vec2 LocalXY() const;
    void PlaceAt(glm::vec2 localXY);
    bool Accept(glm::vec2 value, const char* what) const;
    template <class Change>
    void ChangeLayout(Change&& change);
    void ChildrenFollow(const Rect& before, const Rect& after);
    void FollowParent(const Rect& parentBefore, const Rect& parentAfter);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f};

    // parts() is cached against the ids of the object's components.
    static constexpr std::size_t kPartsKeySize = 8;
    mutable UiParts parts_;
    mutable std::array<HandleTable::Id, kPartsKeySize> partsKey_{};
    mutable std::uint8_t partsKeyCount_ = 0;
    mutable bool partsKnown_ = false;
};

// A new object carrying a RectTransform, under parent.
RectTransform& CreateUiObject(Runtime& runtime, std::string name, Transform* parent = nullptr);
// The object's RectTransform, added when it has none.
RectTransform& RequireRectTransform(GameObject& object);
// The object's live RectTransform, found by exact type (cheaper than GetComponent, for the
// per-frame walks); null when it has none or it is switched off.
RectTransform* FindLiveRectTransform(const GameObject& object);

}  // namespace engine
