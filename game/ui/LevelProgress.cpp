/*
 * Measures how far the squad's z position is from the active finale group and turns such a
 * distance into a clamped share of the road.
 */
#include "game/ui/LevelProgress.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadManager.h"

namespace game {

std::optional<float> FinaleDistance() {
    const PlayerController* const squad = PlayerController::Instance();
    const RoadManager& road = RoadManager::Instance();
    const engine::GameObject* finale = nullptr;
    // The obstacle group is looked at last, so it wins if both groups are active.
    for (const engine::GameObject* group : {road.bossGroup.Get(), road.obsGroup.Get()}) {
        if (group && group->activeSelf()) {
            finale = group;
        }
    }
    if (!squad || !finale) {
        return std::nullopt;
    }
    return finale->transform().position().z - squad->transform().position().z;
}

float RunProgress(float startDistance, float distanceLeft) {
    // Written as a negation so that NaN is caught along with zero and negative lengths. A start of
    // 200 with 50 left gives 0.75.
    if (!(startDistance > 0.f)) {
        return 0.f;
    }
    return std::clamp(1.f - distanceLeft / startDistance, 0.f, 1.f);
}

}  // namespace game
