/*
 * Runs one flight of a pooled straight shot. InitDir loads the parameters, FixedUpdate moves the
 * bullet and measures its distance, and OnTriggerEnterX deals the damage and then either bounces
 * or releases it. The two share ricochetTarget: a contact sets it, and each step turns the bullet
 * toward it.
 */
#include "game/combat/Bullet.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCreators.h"
#include "game/combat/BulletCtrlSimple.h"
#include "game/combat/BulletHit.h"
#include "game/core/PoolManager.h"
#include "game/squad/CharacterState.h"

namespace game {

namespace {

// Room for the bounce targets of one flight; more grow the list once, never per step.
constexpr std::size_t kRicochetTargetsReserve = 8;

}  // namespace

void Bullet::Awake() {
    // Read once, before any SetScale, which always multiplies this value and so never compounds.
    origin = transform().localScale();
    modelCtrl = gameObject().GetComponent<BulletCtrlSimple>();
    ricochetTargets.reserve(kRicochetTargetsReserve);
}

void Bullet::CopyShot(float speedValue, const glm::vec3& dirValue, float disValue, int damageValue,
                      std::string_view tag, const SkillParamData& skillParamData) {
    speed = speedValue;
    dir = dirValue;
    dis = disValue;
    damage = damageValue;
    targetTag.assign(tag);
    disTotal = 0.f;
    hitTimes = skillParamData.hitTimes;
    ricochetNum = skillParamData.ricochetNum;
    knockbackNum = skillParamData.knockbackNum;
    explosiveDmg = static_cast<float>(skillParamData.explosiveDmg);
    explosiveRadius = skillParamData.explosiveRadius;
    isBomb = skillParamData.isBomb;
    size = skillParamData.size;
    // A bounce list left from the last flight would bar those units from this one.
    ricochetTarget = nullptr;
    ricochetTargets.clear();
}

void Bullet::InitDir(float speedValue, const glm::vec3& dirValue, float disValue, int damageValue,
                     std::string_view tag, const SkillParamData& skillParamData) {
    CopyShot(speedValue, dirValue, disValue, damageValue, tag, skillParamData);
    if (BulletCtrlSimple* const ctrl = modelCtrl.Get()) {
        ctrl->InitModel();
    }
}

void Bullet::FixedUpdate() {
    engine::Transform& self = transform();
    if (const CharacterState* const bounceTo = ricochetTarget.Get()) {
        // Facing is renewed each step, so the bullet follows a moving unit. If the unit dies or is
        // switched off, the bounce is dropped and the distance limit applies again in this same
        // step.
        if (BulletHit::Reachable(*bounceTo)) {
            BulletHit::FaceFlat(self, *bounceTo);
        } else {
            ricochetTarget = nullptr;
        }
    }
    // With no direction the bullet stays put and its distance does not grow, so this method does
    // not release it.
    if (dir == glm::vec3(0.f)) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    self.SetPosition(self.position() + step_.Of(self, dir, speed, dt));
    disTotal += speed * dt;
    // At speed 30 with 0.02 s steps each step adds 0.6, so a dis of 10 is passed on the 17th step,
    // at 10.2. A bullet on its way to a bounce target is exempt, however far it has flown.
    if (disTotal > dis && !ricochetTarget) {
        OnRelease();
    }
}

void Bullet::OnTriggerEnterX(engine::Collider& other) {
    CharacterState* const unit = BulletHit::TargetUnit(other, targetTag);
    if (!unit) {
        return;
    }
    // The effect is shown only on the unit that the bounce was aimed at, not on a first hit.
    if (ricochetTarget == unit) {
        BulletHit::ShowHitEffect(other, transform());
    }
    unit->Hit(damage, kHitHideTime, false);
    BulletHit::Knockback(other, *unit, knockbackNum, tweener, target);
    // A successful bounce keeps the bullet in flight, with ricochetTarget now naming the next
    // unit.
    if (BulletHit::Ricochet(transform(), *unit, ricochetNum, ricochetTarget, ricochetTargets)) {
        return;
    }
    ricochetTargets.clear();
    ricochetTarget = nullptr;
    OnRelease();
}

void Bullet::OnRelease() {
    PoolManager::ReleaseObject(&gameObject());
}

void Bullet::DoMove() {
    // A dis of 10 at speed 20 takes 0.5 s; a speed of zero or less gives 0 instead of a division
    // by zero.
    const float duration = speed > 0.f ? dis / speed : 0.f;
    // The callback holds a Ref rather than this, because the bullet may be gone when the tween
    // completes.
    const engine::Ref<Bullet> self(this);
    engine::DoMove(transform(), endPoint, duration).OnComplete([self] {
        if (Bullet* const bullet = self.Get()) {
            bullet->OnRelease();
        }
    });
}

void Bullet::SetScale(float sizeValue) {
    transform().SetLocalScale(origin * sizeValue);
}

}  // namespace game
