/*
 * Deals a one-time box blast as soon as Init has stored damage and size. OnBomb plays the effect,
 * gathers enemy colliders into a reused buffer, hits the living units and schedules the return to
 * the pool, which happens even when no physics system exists.
 */
#include "game/combat/Bomb.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/EnemyAi.h"
#include "game/core/PoolManager.h"
#include "game/core/TimerExtensions.h"
#include "game/squad/CharacterState.h"

namespace game {

namespace {

// Enough for a crowded blast; a larger one grows the buffer once.
constexpr std::size_t kHitsReserve = 64;

}  // namespace

void Bomb::Awake() {
    hits_.reserve(kHitsReserve);
}

// The radius becomes the half extent on each axis, so 3 gives a box 6 units wide, not a sphere.
// Both values must be set before OnBomb reads them.
void Bomb::Init(float damage, float radius) {
    detectionRange = glm::vec3(radius);
    dmg = damage;
    OnBomb();
}

void Bomb::OnBomb() {
    if (engine::ParticleSystem* const effect = ps.Get()) {
        effect->Play();
    }
    if (engine::PhysicsSystem* const physics = engine::PhysicsSystem::Current()) {
        const int enemyLayer = engine::Layers::NameToLayer("Enemy");
        if (enemyLayer < 0) {
            spdlog::error("Bomb: no \"Enemy\" layer is defined; the blast hits nothing");
        }
        const engine::Transform& self = transform();
        physics->OverlapBox(self.position(), detectionRange, self.rotation(),
                            engine::LayerMask::Of(enemyLayer), hits_);
        // The fraction is dropped: 12.9 damage hits for 12.
        const int hit = static_cast<int>(dmg);
        for (engine::Collider* const collider : hits_) {
            CharacterState* const unit = collider->gameObject().GetComponent<CharacterState>();
            if (!unit || unit->characterData.CurHp() <= 0) {
                continue;
            }
            // Only a hit that returns true goes on to the puppet call with kKillPower.
            if (unit->Hit(hit, kHitHideTime, false)) {
                if (EnemyAi* const ai = unit->gameObject().GetComponent<EnemyAi>()) {
                    ai->SetPuppetMasterState(&gameObject(), true, kKillPower, true);
                }
            }
        }
        // Empties the list but keeps its capacity, so no collider pointers outlive the blast.
        hits_.clear();
    }
    const engine::Ref<engine::GameObject> self(&gameObject());
    TimerExtensions::AttachTimer(*this, kReleaseDelay,
                                 [self] { PoolManager::ReleaseObject(self); });
}

}  // namespace game
