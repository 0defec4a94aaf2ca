/*
 * Sorts what touches an obstacle: a squad member is killed, while a bullet wears the gate's
 * obstacle down by 1 and goes back to its pool. Awake finds the gate that receives the damage, and
 * Start prepares the bounce that Hit replays.
 */
#include "game/squad/OnTriggerCom.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenCreators.h"
#include "game/combat/Bullet.h"
#include "game/combat/TraceBullet.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundSystem.h"
#include "game/squad/PlayerOnTrigger.h"
#include "game/track/DoorCtrl.h"

namespace game {

namespace {

// The spin ball's balls pass through obstacles.
constexpr std::string_view kSpinBallName = "SpinBall";

void ReturnBullet(engine::GameObject& hit) {
    if (Bullet* const bullet = hit.GetComponentInParent<Bullet>()) {
        bullet->OnRelease();
    } else if (TraceBullet* const trace = hit.GetComponentInParent<TraceBullet>()) {
        PoolManager::ReleaseObject(&trace->gameObject());
    }
}

}  // namespace

void OnTriggerCom::Awake() {
    // A gate assigned beforehand takes precedence over the parent lookup.
    if (doorCtrl) {
        return;
    }
    if (const engine::Transform* const parent = transform().parent()) {
        if (const engine::Transform* const gate = parent->parent()) {
            doorCtrl = gate->gameObject().GetComponent<DoorCtrl>();
        }
    }
}

void OnTriggerCom::Start() {
    originalScale = transform().localScale();
    // Keeping the finished sequence alive lets HitAnim replay it, and Pause holds it until the
    // first hit. By default it grows to 1.2 times the size in 0.1 s and shrinks back in another
    // 0.1 s.
    beAttackedTweener =
        engine::NewSequence(&gameObject())
            .Append(engine::DoScale(transform(), originalScale * hitScale, hitDuration))
            .Append(engine::DoScale(transform(), originalScale, hitDuration))
            .SetAutoKill(false)
            .Pause();
}

void OnTriggerCom::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("Soldier") || object.CompareTag("Player")) {
        if (PlayerOnTrigger* const member = object.GetComponent<PlayerOnTrigger>()) {
            member->Kill(false);
        }
    } else if (object.CompareTag("Bullet") && object.name() != kSpinBallName) {
        Hit(1);
        ReturnBullet(object);
    }
}

void OnTriggerCom::Hit(int damage) {
    HitAnim();
    Framework::SoundSystem::Instance().Play(kHitSound);
    if (!doorCtrl) {
        spdlog::error("_doorCtrl null");
        return;
    }
    doorCtrl->ObsOnTrigger(damage);
}

void OnTriggerCom::HitAnim() {
    // Restarting the one sequence keeps rapid hits from piling up scale.
    beAttackedTweener.Restart();
}

}  // namespace game
