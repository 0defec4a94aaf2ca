/*
 * Stores a group's alpha and combines the enabled groups from an object up to its root.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    // std::clamp would let NaN through, and Change would then see a difference on every call.
    if (std::isnan(alpha)) {
        spdlog::error("CanvasGroup of '{}': alpha is not a number; ignored", gameObject().name());
        return;
    }
    Change(alpha_, std::clamp(alpha, 0.f, 1.f));
}

GroupState ResolveGroupState(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& at = t->gameObject();
        const RectTransform* rect = FindLiveRectTransform(at);
        const CanvasGroup* group = rect ? rect->parts().group : at.GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) {
            continue;
        }
        // Nested alphas of 0.5 and 0.5 give 0.25, and one cleared flag keeps the result cleared.
        state = state.Inside(group->alpha(), group->interactable(), group->blocksRaycasts());
        // Tested after Inside, so the group itself still counts.
        if (group->ignoreParentGroups()) {
            break;
        }
    }
    return state;
}

}  // namespace engine
