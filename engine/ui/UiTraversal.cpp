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

struct NodeParts {
    Graphic* graphic = nullptr;
    const CanvasGroup* group = nullptr;
    bool masks = false;
    bool hidden = false;  // a disabled canvas hides the subtree
};

NodeParts PartsOf(const GameObject& object) {
    NodeParts parts;
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (auto* graphic = dynamic_cast<Graphic*>(c); graphic && !parts.graphic) {
            parts.graphic = graphic->isActiveAndEnabled() ? graphic : nullptr;
        } else if (auto* group = dynamic_cast<const CanvasGroup*>(c); group && !parts.group) {
            parts.group = group->enabled() ? group : nullptr;
        } else if (dynamic_cast<const RectMask*>(c)) {
            parts.masks = parts.masks || c->isActiveAndEnabled();
        } else if (dynamic_cast<const Canvas*>(c)) {
            parts.hidden = parts.hidden || !c->enabled();
        }
    }
    return parts;
}

void Walk(const Canvas& canvas, GameObject& object, GroupState group, std::optional<Rect> clip,
          const Visitor& visit) {
    if (!object.activeInHierarchy()) {
        return;
    }
    const NodeParts parts = PartsOf(object);
    if (parts.hidden) {
        return;
    }
    if (parts.group) {
        const GroupState outer = parts.group->ignoreParentGroups() ? GroupState{} : group;
        group = outer.Inside(parts.group->alpha(), parts.group->interactable(),
                             parts.group->blocksRaycasts());
    }
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (parts.graphic && rect) {
        visit(UiVisit{canvas, *parts.graphic, *rect, group, clip ? &*clip : nullptr});
    }
    if (parts.masks && rect) {
        const Rect area = ScreenBounds(*rect);
        clip = clip ? clip->Intersect(area) : area;
    }
    const auto& children = object.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Walk(canvas, children[i]->gameObject(), group, clip, visit);
    }
}

}  // namespace

void ForEachGraphicInDrawOrder(InplaceFunction<void(const UiVisit&), 16> visit) {
    for (const Canvas* canvas : Canvas::enabledCanvases()) {
        if (canvas->isRootCanvas()) {
            Walk(*canvas, canvas->gameObject(), GroupState{}, std::nullopt, visit);
        }
    }
}

}  // namespace engine
