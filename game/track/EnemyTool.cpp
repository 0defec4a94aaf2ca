/*
 * Runs a road figure from its starting hit points to its fall. Contact with a squad collider kills
 * that member, while a bullet is handed back to the pool and counted by Hit as one point of
 * damage. Hit lowers the counter through SetHp; at zero it switches the collider off, triggers the
 * death animation, reports the kill and the gold, and leaves a timer to hide the object.
 */
#include "game/track/EnemyTool.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/TextMesh.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundSystem.h"
#include "game/core/SpawnInit.h"
#include "game/core/TimerExtensions.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunRecord.h"
#include "game/squad/PlayerOnTrigger.h"

namespace game {

namespace {

// Carrying any one of the three init interfaces marks an object as the projectile itself rather
// than one of its children.
bool IsProjectile(const engine::GameObject& object) {
    return object.GetComponent<IBulletInit>() || object.GetComponent<ITraceBulletInit>() ||
           object.GetComponent<IBossTimeBulletInit>();
}

// A bullet's trigger volume sits on a child of the pooled projectile: the projectile goes back.
void ReleaseBullet(engine::Collider& hit) {
    // Climbs from the collider through its parents and releases the first projectile found. If
    // none turns up, the collider's own object is released instead.
    for (engine::Transform* t = &hit.transform(); t; t = t->parent()) {
        if (IsProjectile(t->gameObject())) {
            PoolManager::ReleaseObject(&t->gameObject());
            return;
        }
    }
    PoolManager::ReleaseObject(&hit.gameObject());
}

}  // namespace

void EnemyTool::Start() {
    if (IsIdleFight && anim) {
        anim->SetTrigger("IdleFight");
    }
    SetHp(InitHp);
    // Tests hp after SetHp has stored it; a figure that falls to a single bullet shows no number.
    if (textNum && hp == 1) {
        textNum->gameObject().SetActive(false);
    }
}

void EnemyTool::OnEnable() {
    if (col && !col->enabled()) {
        col->SetEnabled(true);
    }
}

void EnemyTool::SetHp(int value) {
    hp = value > 0 ? value : 0;
    if (textNum) {
        textNum->SetText(std::to_string(hp));
    }
}

void EnemyTool::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Soldier") || other.CompareTag("Player")) {
        if (auto* probe = other.gameObject().GetComponent<PlayerOnTrigger>()) {
            probe->Kill(false);
        }
    } else if (other.CompareTag("Bullet")) {
        ReleaseBullet(other);
        Hit(1);
    }
}

// Starting from 3 points, two bullets leave 2 and then 1 and return early; the third reaches 0 and
// runs the fall. The check at the top keeps a further hit during the hide delay from counting the
// kill and paying the gold again.
void EnemyTool::Hit(int damage) {
    if (hp <= 0) {
        return;  // already falling
    }
    SetHp(hp - damage);
    Framework::SoundSystem::Instance().Play(kHitSound);
    if (hp > 0) {
        return;
    }
    if (col) {
        col->SetEnabled(false);
    }
    if (anim) {
        anim->SetTrigger("Die");
    }
    RunRecord::FigureKilled();
    GameManager::Instance().AddOneMoneyAnimation(kGold, transform().position(), nullptr);
    // The callback looks the figure up through a Ref when it fires and does nothing if that yields
    // null.
    TimerExtensions::AttachTimer(*this, kHideDelay, [self = engine::Ref<EnemyTool>(this)] {
        if (EnemyTool* figure = self.Get()) {
            figure->gameObject().SetActive(false);
        }
    });
}

}  // namespace game
