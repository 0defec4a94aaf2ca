/*
 * Throws a pooled ball, marks its landing spot and deals box damage where it lands. Init resets
 * the state of the last flight, launches the body and starts the marker timer; the first contact
 * with the road or a living enemy then leads to Explode, which returns the ball to its pool. The
 * ball must already be placed when Init runs, because the launch point is read there.
 */
#include "game/combat/ThrowBall.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/EnemyAi.h"
#include "game/combat/SkillManager.h"
#include "game/core/PoolManager.h"
#include "game/core/TimerExtensions.h"
#include "game/squad/CharacterState.h"

namespace game {

namespace {

constexpr int kThrowHideTime = 2;
const glm::quat kNoRotation(1.f, 0.f, 0.f, 0.f);

// The tag is tested on the collider's own object, while the unit may sit on a parent. Null covers
// a wrong tag, no unit and a dead unit alike.
CharacterState* LivingEnemy(engine::GameObject& object) {
    if (!object.CompareTag("Enemy")) {
        return nullptr;
    }
    CharacterState* const unit = object.GetComponentInParent<CharacterState>();
    return unit && !unit->isDie() ? unit : nullptr;
}

// A pooled copy of the template at position, back in its pool after seconds (owned by owner).
void ShowFor(engine::Component& owner, const engine::Prefab* prefab, const glm::vec3& position,
             float seconds) {
    if (!prefab) {
        return;
    }
    engine::GameObject* const copy = PoolManager::SpawnObject(prefab, position, kNoRotation);
    if (!copy) {
        return;
    }
    const engine::Ref<engine::GameObject> shown(copy);
    // The callback holds a Ref and tests it, since the copy may be gone when the time is up.
    TimerExtensions::AttachTimer(owner, seconds, [shown] {
        if (shown) {
            PoolManager::ReleaseObject(shown);
        }
    });
}

}  // namespace

void ThrowBall::Awake() {
    if (!rb) {
        rb = gameObject().GetComponent<engine::Rigidbody>();
    }
}

void ThrowBall::Init(float damage_, float size_) {
    damage = damage_;
    size = size_ == 0.f ? kDefaultSize : size_;
    exploded_ = false;
    engine::Transform& self = transform();
    self.SetLocalScale(glm::vec3(size));
    // Full edge lengths: size 2 gives a box of 3.2 per side, which Explode halves to the 1.6 half
    // extents of the overlap query.
    damageBox = glm::vec3(size * kBoxPerSize);
    launchPoint = self.position();
    if (rb) {
        // A reused body can still carry speed from its last flight, which would add to this throw.
        rb->velocity = glm::vec3(0.f);
        // The direction is not normalised: the push is 500 along up plus 400 along forward.
        rb->AddForce((self.up() + self.forward() * kForwardShare) * kLaunchForce);
    } else {
        spdlog::error("ThrowBall: no rigidbody to throw with");
    }
    TimerExtensions::AttachTimer(*this, kMarkerDelay, [this] { ShowMarker(); });
}

void ThrowBall::ShowMarker() {
    const glm::vec3 at(launchPoint.x, markerHeight, launchPoint.z + kMarkerAhead);
    ShowFor(*this, SkillManager::Instance().ballCircle, at, kMarkerTime);
}

void ThrowBall::OnTriggerEnter(engine::Collider& other) {
    if (exploded_) {
        return;
    }
    if (other.gameObject().CompareTag("Road") || LivingEnemy(other.gameObject())) {
        Explode();
    }
}

void ThrowBall::Explode() {
    // Set before anything else so that further contacts cannot set off a second explosion.
    exploded_ = true;
    engine::Transform& self = transform();
    if (engine::PhysicsSystem* const physics = engine::PhysicsSystem::Current()) {
        physics->OverlapBox(self.position(), damageBox * 0.5f, self.rotation(),
                            engine::LayerMask::All(), hits_);
        for (engine::Collider* const hit : hits_) {
            // Life is tested again for each collider, so a unit that died through one of its
            // colliders is skipped for the rest.
            CharacterState* const unit = LivingEnemy(hit->gameObject());
            if (unit && unit->Hit(static_cast<int>(damage), kThrowHideTime, false)) {
                if (EnemyAi* const ai = unit->gameObject().GetComponent<EnemyAi>()) {
                    ai->SetPuppetMasterState(&gameObject(), true, kKillPower, false);
                }
            }
        }
    }
    ShowFor(*this, effect, self.position() + glm::vec3(0.f, kEffectHeight, 0.f), kEffectTime);
    PoolManager::ReleaseObject(&gameObject());
}

}  // namespace game
