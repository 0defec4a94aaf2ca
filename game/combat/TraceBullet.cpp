/*
 * Flies a pooled homing shot. Each FixedUpdate either homes on target, follows ricochetTarget or
 * searches for one of the two, then moves the bullet and adds to its travelled distance.
 * ricochetNum decides which of the two a search fills: target when no bounces are left,
 * ricochetTarget otherwise. Contacts arrive through OnTriggerEnterX, which deals the damage and
 * either bounces or releases the bullet. Init must run for every flight, because the object is
 * reused from the pool.
 */
#include "game/combat/TraceBullet.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/BulletCtrlSimple.h"
#include "game/combat/BulletHit.h"
#include "game/combat/BulletSteering.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/SkillManager.h"
#include "game/core/PoolManager.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"

namespace game {

namespace {

constexpr std::size_t kRicochetTargetsReserve = 8;
constexpr int kHitHideTime = 2;

// Boss-time aim scatter around the target.
constexpr float kScatterX = 1.5f;
constexpr float kScatterYMin = -1.f;
constexpr float kScatterYMax = 5.f;

// One search setting: the seconds between two searches and the range from which each search draws
// its radius.
struct SearchRule {
    float gap;
    float minRadius;
    float maxRadius;
};
constexpr SearchRule kBossTimeSearch{0.05f, 0.5f, 8.f};
constexpr SearchRule kHomingSearch{0.25f, 4.f, 8.f};
constexpr SearchRule kRicochetSearch{0.05f, 0.5f, 3.f};

// Points the transform's forward axis along direction, keeping world up (or world forward when
// the direction is vertical).
void SetForward(engine::Transform& transform, const glm::vec3& direction) {
    // The look rotation needs an up axis that is not parallel to direction. The limit 0.999
    // switches axes within about 2.6 degrees of vertical and assumes a unit vector.
    const glm::vec3 up =
        std::abs(direction.y) > 0.999f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    transform.SetRotation(glm::quatLookAtLH(direction, up));
}

}  // namespace

void TraceBullet::Awake() {
    origin = transform().localScale();
    modelCtrl = gameObject().GetComponent<BulletCtrlSimple>();
    ricochetTargets.reserve(kRicochetTargetsReserve);
    pc = PlayerController::Instance();
    eM = &EnemyManager::Instance();
    gM = &GameManager::Instance();
    sM = &SkillManager::Instance();
}

void TraceBullet::Init(float speedValue, const glm::vec3& endPointValue, float disValue,
                       int damageValue, std::string_view tag, const SkillParamData& skillParamData,
                       engine::GameObject* /*father*/) {
    father = nullptr;
    speed = speedValue;
    endPoint = endPointValue;
    dis = disValue;
    damage = damageValue;
    targetTag.assign(tag);
    disTotal = 0.f;
    penetrateNum = skillParamData.hitTimes;
    ricochetNum = skillParamData.ricochetNum;
    knockbackNum = skillParamData.knockbackNum;
    explosiveDmg = static_cast<float>(skillParamData.explosiveDmg);
    explosiveRadius = skillParamData.explosiveRadius;
    isBomb = skillParamData.isBomb;
    size = skillParamData.size <= 0.f ? 1.f : skillParamData.size;
    isTrace = true;
    target = nullptr;
    // A bounce list left from the last flight would bar those units from this one.
    ricochetTarget = nullptr;
    ricochetTargets.clear();
    if (BulletCtrlSimple* const ctrl = modelCtrl.Get()) {
        ctrl->InitModel();
    }
}

void TraceBullet::FixedUpdate() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& self = transform();
    if (isTrace && target) {
        // A false result ends the step without adding distance, and after a release it also keeps
        // the code below from releasing the bullet again.
        if (!Home(dt)) {
            return;
        }
    } else {
        if (isTrace && ricochetTarget) {
            if (!FollowRicochet()) {
                return;
            }
        } else if (isTrace) {
            SearchTarget(dt);
        }
        self.SetPosition(self.position() + self.forward() * speed * dt);
    }
    disTotal += speed * dt;
    // A bullet with a bounce target may outfly its range. Otherwise, at speed 20 and 0.02 s steps
    // it covers 0.4 a step, so a range of 10 ends after about 26 steps.
    if (disTotal > dis && !ricochetTarget) {
        Release();
    }
}

bool TraceBullet::Home(float dt) {
    const CharacterState& homing = *target;
    // Dropping the dead target costs this step its movement; the next step searches again.
    if (homing.characterData.CurHp() <= 0) {
        target = nullptr;
        return false;
    }
    engine::Transform& self = transform();
    glm::vec3 aim = homing.transform().position();
    if (GameManager* const manager = gM.Get();
        manager && manager->GameState == GameState::gameBossTime) {
        // Drawn anew on every step, so during boss time the aim point keeps jumping around the
        // target.
        const float x = engine::Random::Range(-kScatterX, kScatterX);
        const float y = engine::Random::Range(kScatterYMin, kScatterYMax);
        aim += glm::vec3(x, y, 0.f);
    }
    const glm::vec3 forward = self.forward();
    const glm::vec3 toAim = aim - self.position();
    const float length = glm::length(toAim);
    // A bullet already on its aim point has no direction to normalise, so it keeps its heading.
    const glm::vec3 to = length > 1e-6f ? toAim / length : forward;
    if (BulletSteering::Angle(forward, to) > kGiveUpAngle) {
        Release();
        return false;
    }
    const glm::vec3 heading = BulletSteering::Turn(forward, to, MaximumRotationSpeed,
                                                   CurrentVelocity, MaximumVelocity, dt);
    SetForward(self, heading);

    // At the default 25.6 the rate takes about one second to reach its maximum: 0.512 per 0.02 s
    // step, 50 steps. Boss-time homing makes that a tenth of a second. The last step may pass the
    // maximum slightly.
    if (CurrentVelocity < MaximumVelocity) {
        const SkillManager* const skills = sM.Get();
        const bool bossTimeTrace = skills && skills->bossTimeTrace;
        CurrentVelocity += dt * AcceleratedVelocity * (bossTimeTrace ? kBossTimeAcceleration : 1.f);
    }
    self.SetPosition(self.position() + heading * speed * dt);
    return true;
}

bool TraceBullet::FollowRicochet() {
    if (!pc) {
        pc = PlayerController::Instance();
    }
    engine::Transform& self = transform();
    // A bouncing bullet is exempt from the range limit, so falling behind the squad on z is what
    // ends its flight here.
    if (const PlayerController* const squad = pc.Get();
        squad && self.position().z < squad->transform().position().z) {
        Release();
        return false;
    }
    const CharacterState& bounceTo = *ricochetTarget;
    if (!BulletHit::Reachable(bounceTo)) {
        ricochetTarget = nullptr;
        return false;
    }
    // Only the facing changes here; FixedUpdate then moves the bullet along its new forward axis.
    BulletHit::FaceFlat(self, bounceTo);
    return true;
}

void TraceBullet::SearchTarget(float dt) {
    // With a gap of 0.25 and 0.02 s steps, 13 calls count down and the 14th searches.
    if (traceGap > 0.f) {
        traceGap -= dt;
        return;
    }
    const SkillManager* const skills = sM.Get();
    // Boss-time homing takes precedence over the bounce count, but only for the gap and radius;
    // where the result is stored still depends on ricochetNum.
    const SearchRule& rule = skills && skills->bossTimeTrace ? kBossTimeSearch
                             : ricochetNum <= 0              ? kHomingSearch
                                                             : kRicochetSearch;
    // Set before the search, so a search that finds nobody also waits out the gap.
    traceGap = rule.gap;
    const float randomDis = engine::Random::Range(rule.minRadius, rule.maxRadius);
    const EnemyManager* const enemies = eM.Get();
    CharacterState* const found =
        enemies ? enemies->GetRandomNearEnemy(transform(), randomDis) : nullptr;
    if (!found || found->characterData.CurHp() <= 0 || target == found) {
        return;
    }
    if (ricochetNum <= 0) {
        target = found;
    } else {
        ricochetTarget = found;
    }
}

void TraceBullet::OnTriggerEnterX(engine::Collider& other) {
    CharacterState* const unit = BulletHit::TargetUnit(other, targetTag);
    if (!unit) {
        return;
    }
    if (isTrace && ricochetNum < 1 && !unit->isBoss) {
        isTrace = false;
    }
    // Compared before Ricochet below, which is handed ricochetTarget as well.
    if (ricochetTarget == unit) {
        BulletHit::ShowHitEffect(other, transform());
    }
    unit->Hit(damage, kHitHideTime, false);
    BulletHit::Knockback(other, *unit, knockbackNum, tweener, pushed);
    // A successful bounce keeps the bullet in flight; otherwise the bounce state is cleared and
    // the bullet goes back to its pool.
    if (BulletHit::Ricochet(transform(), *unit, ricochetNum, ricochetTarget, ricochetTargets)) {
        return;
    }
    ricochetTargets.clear();
    ricochetTarget = nullptr;
    Release();
}

void TraceBullet::SetScale(float sizeValue) {
    // Scales from the size stored in Awake, so repeated calls do not multiply: 2 twice is still
    // double.
    transform().SetLocalScale(origin * sizeValue);
}

void TraceBullet::Release() {
    PoolManager::ReleaseObject(&gameObject());
}

}  // namespace game
