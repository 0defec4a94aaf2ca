#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/combat/FlightStep.h"
#include "game/core/SpawnInit.h"
#include "game/data/SkillParamData.h"

namespace engine {
class Collider;
}

namespace game {

class BulletCtrlSimple;
class CharacterState;

// The straight soldier shot (and, through RedBullet, the enemy shot). It flies `dir × speed` per
// second along its own axes until it has covered `dis`, delivers `damage` to the first unit tagged
// `targetTag` it touches (contacts arrive from the BulletTrigger on its child), may push that unit
// back and may bounce on to registered enemies nearby. Pooled: it is returned, never destroyed.
class Bullet : public engine::Component, public IBulletInit {
public:
    // Hit-effect placement and lifetime.
    static constexpr float kHitEffectScale = 0.5f;
    static constexpr float kHitEffectLife = 1.2f;
    static constexpr int kHitHideTime = 2;
    // Knock-back: a push of kKnockbackPerLevel × knockbackNum along +Z over kKnockbackTime.
    static constexpr float kKnockbackPerLevel = 0.2f;
    static constexpr float kKnockbackTime = 0.2f;
    // Bounce targets are looked for this close to the bullet.
    static constexpr float kRicochetRange = 2.5f;

    float speed = 0.f;
    float dis = 0.f;
    int damage = 0;
    std::string targetTag;
    glm::vec3 dir{0.f};
    glm::vec3 endPoint{0.f};
    int hitTimes = 0;
    bool isTrace = false;
    bool isBomb = false;
    float explosiveDmg = 0.f;
    float explosiveRadius = 0.f;
    float size = 0.f;
    glm::vec3 origin{1.f};
    int ricochetNum = 0;
    engine::Ref<CharacterState> ricochetTarget;
    std::vector<engine::Ref<CharacterState>> ricochetTargets;
    int knockbackNum = 0;
    engine::Tween tweener;
    engine::Ref<CharacterState> target;
    engine::Ref<BulletCtrlSimple> modelCtrl;
    float disTotal = 0.f;

    void Awake() override;
    void FixedUpdate() override;

    void InitDir(float speed, const glm::vec3& dir, float dis, int damage, std::string_view tag,
                 const SkillParamData& skillParamData) override;
    // A contact passed on by the BulletTrigger on a child of this bullet.
    virtual void OnTriggerEnterX(engine::Collider& other);

    void OnRelease();
    // Tweens the bullet to endPoint over dis / speed seconds, then returns it to its pool.
    void DoMove();
    void SetScale(float size);

protected:
    // The shot parameters every bullet kind keeps.
    void CopyShot(float speed, const glm::vec3& dir, float dis, int damage, std::string_view tag,
                  const SkillParamData& skillParamData);

private:
    FlightStep step_;
};

}  // namespace game
