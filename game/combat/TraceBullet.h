#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/SpawnInit.h"
#include "game/data/SkillParamData.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class BulletCtrlSimple;
class CharacterState;
class EnemyManager;
class GameManager;
class PlayerController;
class SkillManager;

// The homing soldier shot: searches the enemy registry for a target now and then, turns toward
// it at a rate that grows with CurrentVelocity and flies `speed` along its forward axis. Contacts
// and bounces are those of the straight Bullet.
class TraceBullet final : public engine::Component, public ITraceBulletInit {
public:
    // A target more than this far off the heading makes the bullet give up.
    static constexpr float kGiveUpAngle = 90.f;
    // Acceleration of the turning rate while the boss-time homing is on.
    static constexpr float kBossTimeAcceleration = 10.f;

    float speed = 0.f;
    float dis = 0.f;
    int damage = 0;
    std::string targetTag;
    glm::vec3 bulletDetectionRange{0.f};
    float MaximumRotationSpeed = 120.f;
    float AcceleratedVelocity = 25.6f;
    float MaximumVelocity = 25.6f;
    float CurrentVelocity = 0.f;
    glm::vec3 endPoint{0.f};
    int penetrateNum = 0;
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
    engine::Ref<BulletCtrlSimple> modelCtrl;
    engine::Ref<PlayerController> pc;
    engine::Ref<EnemyManager> eM;
    engine::Ref<GameManager> gM;
    engine::Ref<SkillManager> sM;
    engine::Ref<engine::GameObject> father;
    float disTotal = 0.f;
    engine::Ref<CharacterState> target;
    float traceGap = 0.f;

    void Awake() override;
    void FixedUpdate() override;

    void Init(float speed, const glm::vec3& endPoint, float dis, int damage, std::string_view tag,
              const SkillParamData& skillParamData, engine::GameObject* father) override;
    // A contact passed on by the BulletTrigger on a child of this bullet.
    void OnTriggerEnterX(engine::Collider& other);

    void SetScale(float size);

private:
    // Homing on `target`; false when the step ends here (released or not moving).
    bool Home(float dt);
    // Steering toward the bounce target; false when the step ends here.
    bool FollowRicochet();
    void SearchTarget(float dt);
    void Release();
    // The knock-back target of the last push.
    engine::Ref<CharacterState> pushed;
};

}  // namespace game
