/*
 * Moves a charging titan forward and damages what its box overlaps. Init sets up each launch,
 * Update moves it and counts the distance, and FixedUpdate queries physics and applies the hits.
 * Each way the charge ends goes through Release, which returns the object to its pool, so Init
 * must run again before the next launch.
 */
#include "game/combat/DashTitan.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/EnemyAi.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/OnTriggerCom.h"

namespace game {

void DashTitan::Awake() {
    // Init scales from this stored value, so repeated launches do not multiply the scale again and
    // again.
    origin = transform().localScale();
}

void DashTitan::Init(float damage_, float size_, float speed_, float dur_) {
    damage = damage_;
    size = size_ == 0.f ? kDefaultSize : size_;
    speed = speed_;
    dur = dur_;
    disTotal = 0.f;
    // Full edge lengths of the box: a size of 2 gives 2.9, and FixedUpdate passes half of that,
    // 1.45, to the query.
    detectionRange = glm::vec3(size * kRangePerSize);
    transform().SetLocalScale(origin * size);
    for (const engine::Ref<engine::ParticleSystem>& ps : {ps1, ps2, ps3}) {
        if (ps) {
            ps->Play();
        }
    }
    if (animator) {
        animator->SetTrigger("Run");
    }
    Framework::SoundSystem::Instance().Play(SoundDefine::DashTitan);
}

void DashTitan::Update() {
    if (GameManager::Instance().GameState != GameState::gameRunning) {
        Release();
        return;
    }
    const float step = speed * engine::Time::deltaTime();
    transform().Translate(transform().forward() * step);
    disTotal += step;
    // The distance is checked after the move, so the last step can carry the titan slightly past
    // dis.
    if (disTotal > dis) {
        Release();
    }
}

engine::LayerMask DashTitan::HitLayers() {
    return engine::LayerMask::Of(engine::Layers::NameToLayer("Enemy")) |
           engine::LayerMask::Of(engine::Layers::NameToLayer("Track"));
}

void DashTitan::FixedUpdate() {
    engine::PhysicsSystem* const physics = engine::PhysicsSystem::Current();
    if (!physics) {
        return;
    }
    engine::Transform& self = transform();
    physics->OverlapBox(self.position(), detectionRange * 0.5f, self.rotation(), HitLayers(),
                        hits_);
    for (engine::Collider* const hit : hits_) {
        engine::GameObject& other = hit->gameObject();
        if (other.CompareTag("Enemy")) {
            CharacterState* const unit = other.GetComponentInParent<CharacterState>();
            // A dead unit is skipped before the boss check below, so a dead boss does not stop the
            // charge.
            if (!unit || unit->isDie()) {
                continue;
            }
            // Nothing records who was hit, so a unit still alive in the box on the next physics
            // step is hit again. The cast drops fractions: 12.9 deals 12.
            if (unit->Hit(static_cast<int>(damage), kHideTime, false)) {
                if (EnemyAi* const ai = unit->gameObject().GetComponent<EnemyAi>()) {
                    ai->SetPuppetMasterState(&gameObject(), true, kKillPower, true);
                }
            }
            if (other.name().find("Boss") != std::string::npos) {
                Release();
                // The titan is back in its pool, so the remaining overlaps of this step must not
                // be processed.
                return;
            }
        } else if (other.CompareTag("Obstacle")) {
            if (OnTriggerCom* const zone = other.GetComponent<OnTriggerCom>()) {
                zone->Hit(1);
            }
            Release();
            return;
        }
    }
}

void DashTitan::Release() {
    PoolManager::ReleaseObject(&gameObject());
}

}  // namespace game
