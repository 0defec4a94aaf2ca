/*
 * Runs the coin magnet each frame, then steers the squad if the run state, the time scale and the
 * controller flag allow it. Steering adds finger movement to a screen point remembered from the
 * press, converts that back to a world x and places the squad and its follower group there. The
 * magnet and the blast both query the physics system through overlaps_, a shared scratch list
 * whose contents last only until the next query.
 */
#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "game/combat/EnemyAi.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/OnTriggerCom.h"
#include "game/squad/PlayerController.h"
#include "game/track/Coin.h"

// The squad's moves after all per-frame updates: the coin magnet and finger steering; and the
// revival blast that clears the road around it.
namespace game {

namespace {

// Half sizes: the blast box measures 100 by 20 by 100 and turns with the squad.
constexpr glm::vec3 kBlastHalfExtents{50.f, 10.f, 50.f};
constexpr int kHitHideTime = 2;

}  // namespace

void PlayerController::LateUpdate() {
    MagnetCoins();
    const GameManager& gm = GameManager::Instance();
    // The magnet above is not bound by these states; only finger control is.
    const bool steering =
        gm.GameState == GameState::gameRunning || gm.GameState == GameState::gameObsTime;
    if (steering && engine::Time::timeScale() != 0.f && controller) {
        Steer();
    }
}

void PlayerController::MagnetCoins() {
    if (!GameManager::Instance().magnetBuff) {
        return;
    }
    engine::PhysicsSystem* const physics = engine::PhysicsSystem::Current();
    if (!physics) {
        return;
    }
    const glm::vec3 centre = transform().position();
    // OverlapBox takes half sizes, so the default range of 12 by 4 by 14 is passed as 6, 2, 7.
    physics->OverlapBox(centre, magnetDetectionRange * 0.5f, transform().rotation(),
                        engine::LayerMask::All(), overlaps_);
    for (engine::Collider* const collider : overlaps_) {
        // Coins within 0.1 of the squad's centre are left alone, as they have practically arrived.
        if (!collider->CompareTag("Coin") ||
            glm::distance(collider->transform().position(), centre) <= kMagnetMinDistance) {
            continue;
        }
        if (Coin* const coin = collider->gameObject().GetComponentInParent<Coin>()) {
            coin->SetMove(&gameObject());
        }
    }
}

void PlayerController::Steer() {
    const engine::Camera* const camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    const engine::Input& input = runtime().input();
    const glm::vec2 finger = input.mousePosition();
    const glm::vec3 point(finger, 0.f);
    if (input.GetMouseButtonDown(0)) {
        // The press fixes both anchors: startPlayer is the squad's screen point and endPlayer its
        // world point. Until the first press endPlayer is the zero vector, which the placement
        // test below takes as "nothing to apply".
        startPoint = lastPoint = point;
        startPlayer = camera->WorldToScreenPoint(transform().position());
        endPlayer = transform().position();
    }
    // The dead zone is measured from the press point, but the step from lastPoint, so movement
    // inside the zone is not lost. With movePower 1, a press at x = 100 dragged to 100.5 does
    // nothing, and reaching 103 then shifts the squad by all 3 pixels.
    if (input.GetMouseButton(0) && glm::distance(point, startPoint) >= kDragDeadZone) {
        startPlayer.x += (point.x - lastPoint.x) * movePower;
        // Only x is taken from the conversion; endPlayer keeps the y and z of the press. Its x
        // goes on changing beyond the lane limits, so the finger must bring it back inside before
        // the squad moves again.
        endPlayer.x = camera->ScreenToWorldPoint(startPlayer).x;
        lastPoint = point;
    }
    // Outside the lane limits the squad stays where it is that frame; there is no clamping.
    // A squad already standing there is left alone: placing it again would mark every soldier
    // below it as moved.
    if (endPlayer != glm::vec3(0.f) && curRoud.x <= endPlayer.x && endPlayer.x <= curRoud.y) {
        if (transform().position() != endPlayer) {
            transform().SetPosition(endPlayer);
        }
        if (soldierGroup) {
            glm::vec3 group = soldierGroup->position();
            if (group.x != endPlayer.x) {
                group.x = endPlayer.x;
                soldierGroup->SetPosition(group);
            }
        }
    }
}

void PlayerController::BlastAround() {
    engine::PhysicsSystem* const physics = engine::PhysicsSystem::Current();
    if (!physics) {
        return;
    }
    physics->OverlapBox(transform().position(), kBlastHalfExtents, transform().rotation(),
                        engine::LayerMask::All(), overlaps_);
    // Hits can switch things off or return them to pools; hold handles, not pointers.
    std::vector<engine::Ref<engine::Collider>> struck(overlaps_.begin(), overlaps_.end());
    for (const engine::Ref<engine::Collider>& collider : struck) {
        if (!collider) {
            continue;
        }
        if (collider->CompareTag("Enemy")) {
            CharacterState* const unit =
                collider->gameObject().GetComponentInParent<CharacterState>();
            // A unit with several colliders can appear more than once; after it has died, its
            // further entries are skipped here.
            if (!unit || unit->isDie()) {
                continue;
            }
            const int hp = unit->characterData.CurHp();
            // An ordinary enemy takes exactly its remaining health, a boss half of it rounded
            // down: 1001 left means a hit of 500.
            const bool dead = unit->Hit(unit->isBoss ? hp / 2 : hp, kHitHideTime, false);
            if (dead && !unit->isBoss) {
                if (EnemyAi* const ai = unit->gameObject().GetComponent<EnemyAi>()) {
                    ai->SetPuppetMasterState(&gameObject(), true, kBlastPower, true);
                }
            }
        } else if (collider->CompareTag("Obstacle")) {
            // Looked up on the collider's own object, whereas the enemy's state above may sit on a
            // parent.
            if (OnTriggerCom* const zone = collider->gameObject().GetComponent<OnTriggerCom>()) {
                zone->Hit(kObstacleBlastDamage);
            }
        }
    }
}

}  // namespace game
