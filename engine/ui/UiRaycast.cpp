/*
 * Finds the graphic that takes the pointer by testing each one in draw order and keeping the last
 * hit.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

GameObject* RaycastUi(glm::vec2 screen) {
    GameObject* top = nullptr;
    ForEachGraphicInDrawOrder([&](const UiVisit& visit) {
        if (visit.graphic.raycastTarget() && visit.group.blocksRaycasts &&
            (!visit.clip || visit.clip->Contains(screen)) &&
            ContainsScreenPoint(visit.rect.transform(), visit.localRect, screen)) {
            // Later hits replace earlier ones; stopping at the first would return the bottom
            // graphic.
            top = &visit.graphic.gameObject();
        }
    });
    return top;
}

}  // namespace engine
