/*
 * Walks the root canvases depth-first and hands the visitor each live graphic with its rectangle,
 * group state and clip. These pass down the tree: Walk takes its parent's values, adjusts its own
 * copies and gives them to the children, so siblings do not affect each other.
 */
#include "engine/ui/UiTraversal.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

namespace {

using Visitor = InplaceFunction<void(const UiVisit&), 16>;

// A node's UI parts; an object without a RectTransform is looked at the slow way.
UiParts PartsOf(const GameObject& object, const RectTransform* rect) {
    if (rect) {
        return rect->parts();
    }
    // The graphic and mask are not looked up, as Walk uses them only together with a rect.
    UiParts parts;
    parts.group = object.GetComponent<CanvasGroup>();
    parts.canvas = object.GetComponent<Canvas>();
    return parts;
}

void Walk(const Canvas& canvas, GameObject& object, const Rect& parentRect, GroupState group,
          std::optional<Rect> clip, const Visitor& visit) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const RectTransform* rect = FindLiveRectTransform(object);
    const UiParts parts = PartsOf(object, rect);
    if (parts.canvas && !parts.canvas->enabled()) {
        return;  // a switched-off canvas hides its subtree
    }
    if (parts.group && parts.group->enabled()) {
        // A group that ignores its parents starts from the default state instead of the inherited
        // one.
        const GroupState outer = parts.group->ignoreParentGroups() ? GroupState{} : group;
        group = outer.Inside(parts.group->alpha(), parts.group->interactable(),
                             parts.group->blocksRaycasts());
    }
    const Rect local = rect ? rect->RectInParent(parentRect) : Rect{};
    if (rect && parts.graphic && parts.graphic->isActiveAndEnabled()) {
        visit(UiVisit{canvas, *parts.graphic, *rect, local, group, clip ? &*clip : nullptr});
    }
    // Comes after the visit, so a mask clips its descendants but not its own graphic.
    if (rect && parts.mask && parts.mask->isActiveAndEnabled()) {
        const Rect area = ScreenBounds(rect->transform(), local);
        // Nested masks leave only their common area. The area is upright on the screen, so a
        // rotated mask clips to its bounding box.
        clip = clip ? clip->Intersect(area) : area;
    }
    const auto& children = object.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Walk(canvas, children[i]->gameObject(), local, group, clip, visit);
    }
}

}  // namespace

void ForEachGraphicInDrawOrder(InplaceFunction<void(const UiVisit&), 16> visit) {
    for (const Canvas* canvas : Canvas::enabledCanvases()) {
        // Nested canvases are met inside the walk of their root; starting from them as well would
        // visit their graphics twice.
        if (canvas->isRootCanvas()) {
            Walk(*canvas, canvas->gameObject(), canvas->rectTransform().parentRect(), GroupState{},
                 std::nullopt, visit);
        }
    }
}

}  // namespace engine
