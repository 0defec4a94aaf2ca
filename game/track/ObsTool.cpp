/*
 * Runs a shootable wall and the pickup it may hold. Start prepares the bounce, then InitObs fills
 * the counter, puts a weapon model inside the pickup and disables the colliders there. Bullets
 * reach OnHit, and once the counter is at zero the pickup moves to the road, becomes touchable and
 * is linked with the gate before the wall is deactivated.
 */
#include "game/track/ObsTool.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/TextMesh.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/track/DoorTool.h"
#include "game/track/TrackSpawn.h"
#include "game/track/WeaponTool.h"

namespace game {
namespace {

void EnableColliders(engine::GameObject& object, bool enabled) {
    std::vector<engine::Collider*> colliders;
    object.GetComponentsInChildren(colliders, true);
    for (engine::Collider* const collider : colliders) {
        collider->SetEnabled(enabled);
    }
}

}  // namespace

// Clamps first, so that label and field agree: a wall at 2 that takes 5 damage shows and stores 0.
void ObsTool::SetObsHp(int value) {
    const int stored = std::max(value, 0);
    if (obsTextNum) {
        obsTextNum->SetText(std::to_string(stored));
    }
    obsHp_ = stored;
}

void ObsTool::Start() {
    originalScale = transform().localScale();
    beAttackedTweener.Build(transform(), originalScale, hitScale, hitDuration);
    InitObs(InitHp);
}

void ObsTool::InitObs(int initHp) {
    SetObsHp(initHp);
    if (curObsRandom <= 0) {
        curObsRandom = 1;
    }
    // A wall without a pickup, or a money wall, needs nothing beyond the counter.
    if (!wpPos || isMoney) {
        return;
    }
    // wpPos is the pickup the squad touches, and only once the wall is down; the model inside it
    // only shows the weapon.
    wpPos->gameObject().SetName(std::to_string(curObsRandom));
    const engine::Prefab* const weapon = WeaponTemplate(curObsRandom);
    if (wpClone) {
        runtime().Destroy(wpClone.Get());  // set up again: one model only
    }
    if (weapon) {
        engine::GameObject& clone = engine::Instantiate(*weapon, wpPos->position(),
                                                        glm::quat(1.f, 0.f, 0.f, 0.f), wpPos.Get());
        clone.SetActive(true);
        wpClone = &clone;
    }
    // Has to follow the creation of the model, so that the model's colliders are switched off
    // along with the pickup's own.
    EnableColliders(wpPos->gameObject(), false);
}

void ObsTool::OnHit(int damage) {
    beAttackedTweener.Restart();
    SetObsHp(obsHp_ - damage);
    if (obsHp_ > 0) {
        return;
    }
    GameManager::Instance().MoblieShake(engine::HapticType::kSuccess);
    if (wpPos) {
        // Must happen before the wall is deactivated at the end, because a pickup still parented
        // under it would vanish with it.
        wpPos->SetParent(&RoadTransform(), true);
        // Only the collider on the pickup object itself is enabled again; those of the model
        // inside stay off.
        if (auto* const pickup = wpPos->gameObject().GetComponent<engine::Collider>()) {
            pickup->SetEnabled(true);
        }
        // Links both ways: taking the gate now hides the freed pickup, and the pickup receives the
        // gate as its own nearObj.
        if (nearObj) {
            if (auto* const gate = nearObj->GetComponent<DoorTool>()) {
                gate->nearObj = &wpPos->gameObject();
            }
        }
        if (auto* const pickup = wpPos->gameObject().GetComponent<WeaponTool>()) {
            pickup->nearObj = nearObj;
        }
    }
    gameObject().SetActive(false);
}

void ObsTool::OnTriggerEnter(engine::Collider& other) {
    if (IsSquadProbe(other)) {
        KillSquadMember(other);
    } else if (other.CompareTag("Bullet")) {
        // With a counter of 100 and a TotalDmg of 30, a money wall falls to the fourth bullet,
        // while an ordinary wall would need 100 bullets.
        OnHit(isMoney ? GameData::TotalDmg : 1);
        ReleaseBullet(other);
    }
}

}  // namespace game
