/*
 * Flies a pooled homing shot that always travels along its own up axis, so turning the transform
 * is what steers it. Init loads the shot, then Update each frame gains speed and does one of three
 * things: climbs, searches for a target, or turns toward the one it holds. OnTriggerEnter works
 * apart from the homing and spends penetrateNum on each unit with the right tag, whether or not it
 * is the target. The shot goes back to its pool when its distance or its hits run out.
 */
#include "game/combat/BossTimeBullet.h"

#include <limits>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/combat/BulletSteering.h"
#include "game/combat/EnemyAi.h"
#include "game/core/PoolManager.h"
#include "game/core/SimpleFactory.h"
#include "game/squad/CharacterState.h"

namespace game {

namespace {

constexpr std::size_t kFoundReserve = 64;
// Aim scatter around the target.
constexpr float kScatterX = 2.f;
// Neither end is above zero, so the scatter can lower the aim point but never raise it.
constexpr float kScatterYMin = -0.5f;
constexpr float kScatterYMax = 0.f;

}  // namespace

void BossTimeBullet::Awake() {
    // The template's scale has to be read before the first Init, which multiplies it.
    origin = transform().localScale();
    found_.reserve(kFoundReserve);
}

void BossTimeBullet::Init(float maxSpeed, const glm::vec3& dir, float disValue, int damageValue,
                          std::string_view tag, const SkillParamData& skillParamData) {
    speed = maxSpeed;
    endPoint = dir;
    dis = disValue;
    damage = damageValue;
    targetTag.assign(tag);
    disTotal = 0.f;
    penetrateNum = skillParamData.hitTimes;
    explosiveDmg = static_cast<float>(skillParamData.explosiveDmg);
    explosiveRadius = skillParamData.explosiveRadius;
    isBomb = skillParamData.isBomb;
    // A shot without a size keeps the template's: scaled to 0 it could never touch anything.
    size = skillParamData.size <= 0.f ? 1.f : skillParamData.size;
    isTrace = true;
    target = nullptr;
    // Scaling from origin keeps reuse from compounding: two flights of size 1.5 both give 1.5
    // times the template, not 2.25.
    transform().SetLocalScale(origin * size);
}

void BossTimeBullet::Update() {
    const float dt = engine::Time::deltaTime();
    // The test comes before the addition, so curSpeed may end slightly above speed. With aclSpeed
    // 6 a 0.02 s frame adds 2.4, and a limit of 10 is passed at 12.
    if (curSpeed < speed) {
        curSpeed += dt * kAccelerationScale * aclSpeed;
    }
    if (!target) {
        if (upDisTotal > 0.f) {
            // With the default upSpeed of 2 a 0.02 s frame takes 4 off upDisTotal.
            upDisTotal -= upSpeed * kClimbScale * dt;
            spdlog::debug("BossBullet上升");
            Climb(dt);
        } else {
            // A frame that finds a target neither climbs nor turns; the homing starts on the next
            // one.
            FindTarget();
            if (!target) {
                spdlog::debug("BossBullet没有找到敌人~上升中");
                Climb(dt);
            }
        }
    } else {
        spdlog::debug("BossBullet开始偏移，向目标移动");
        TurnToTarget(dt);
        Climb(dt);
        // Checked after the move, so a dead target is dropped here and the next frame searches
        // again.
        if (target->characterData.CurHp() <= 0) {
            target = nullptr;
        }
    }
    // Counts speed over time rather than the distance from the start, so a curved path uses up dis
    // as fast as a straight one.
    disTotal += curSpeed * dt;
    if (disTotal > dis) {
        PoolManager::ReleaseObject(&gameObject());
    }
}

void BossTimeBullet::Climb(float dt) {
    engine::Transform& self = transform();
    self.SetPosition(self.position() + self.up() * curSpeed * dt);
}

void BossTimeBullet::FindTarget() {
    engine::PhysicsSystem* const physics = engine::PhysicsSystem::Current();
    if (!physics) {
        return;
    }
    const engine::Transform& self = transform();
    // The offset runs along world +Z however the shot is tilted, while the box itself takes the
    // shot's rotation.
    const glm::vec3 centre = self.position() + glm::vec3(0.f, 0.f, kSearchAhead);
    physics->OverlapBox(centre, bulletDetectionRange * 0.5f, self.rotation(),
                        engine::LayerMask::Of(engine::Layers::NameToLayer("Enemy")), found_);
    CharacterState* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const engine::Collider* const collider : found_) {
        CharacterState* const unit = collider->gameObject().GetComponent<CharacterState>();
        if (!unit) {
            continue;
        }
        const float distance = glm::distance(self.position(), unit->transform().position());
        // The first unit found is taken whatever its state; only living ones displace it.
        if (!best || (distance < bestDistance && unit->characterData.CurHp() > 0)) {
            best = unit;
            bestDistance = distance;
        }
    }
    // Drops the collider pointers between searches but keeps the reserved room.
    found_.clear();
    // This may be null, in which case Update climbs on and searches again next frame.
    target = best;
}

void BossTimeBullet::TurnToTarget(float dt) {
    engine::Transform& self = transform();
    // The scatter is drawn anew every frame, so the aim point shifts around the target instead of
    // keeping one fixed offset.
    const glm::vec3 scatter(engine::Random::Range(-kScatterX, kScatterX),
                            engine::Random::Range(kScatterYMin, kScatterYMax), 0.f);
    const glm::vec3 aim = target->transform().position() + scatter;
    const glm::vec3 up = self.up();
    const glm::vec3 toAim = aim - self.position();
    const float length = glm::length(toAim);
    // At the aim point there is no direction to normalise; dividing by zero would put NaN into the
    // rotation, so the heading is kept.
    if (length < 1e-6f) {
        return;
    }
    const glm::vec3 to = toAim / length;
    const glm::vec3 heading =
        BulletSteering::Turn(up, to, MaximumRotationSpeed, CurrentVelocity, MaximumVelocity, dt);
    // The arc from up to heading is applied on the left because both are world directions, not
    // directions in the shot's own axes.
    self.SetRotation(glm::rotation(up, heading) * self.rotation());
    // The turn above used the value before this growth.
    if (CurrentVelocity < MaximumVelocity) {
        CurrentVelocity += dt * kTurnAccelerationScale * AcceleratedVelocity;
    } else {
        spdlog::debug("{}达到最高旋转速度", gameObject().name());
    }
}

void BossTimeBullet::OnTriggerEnter(engine::Collider& other) {
    // hitTimes sets how many units one shot can strike; once spent, it ignores further contacts.
    if (penetrateNum < 1) {
        return;
    }
    engine::GameObject& object = other.gameObject();
    if (!object.CompareTag(targetTag)) {
        return;
    }
    CharacterState* const unit = object.GetComponent<CharacterState>();
    if (!unit) {
        return;
    }
    isTrace = false;
    // Cleared before Hit so that the blow lands on a unit marked invincible; the flag is not put
    // back here.
    unit->isInvincible = false;
    --penetrateNum;
    const bool killed = unit->Hit(damage, kHitHideTime, false);
    // A bomb shot leaves its effect to the explosion, so a kill by its direct hit does not get the
    // push below.
    if (isBomb) {
        SimpleFactory::SpawnBomb(transform().position(), explosiveDmg, explosiveRadius);
    } else if (killed) {
        if (EnemyAi* const ai = object.GetComponent<EnemyAi>()) {
            ai->SetPuppetMasterState(&gameObject(), true, kKillPower, false);
        }
    }
    if (penetrateNum < 1) {
        PoolManager::ReleaseObject(&gameObject());
    }
}

}  // namespace game
