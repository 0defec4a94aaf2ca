#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SpawnInit.h"
#include "game/data/SkillParamData.h"

namespace engine {
class Collider;
}

namespace game {

class CharacterState;

// A homing shot that first climbs along its up axis, then looks for an enemy ahead and bends its
// up axis toward it. Contacts reach it through its own trigger volume on the root object.
class BossTimeBullet final : public engine::Component, public IBossTimeBulletInit {
public:
    static constexpr float kAccelerationScale = 20.f;
    static constexpr float kClimbScale = 100.f;
    static constexpr float kSearchAhead = 10.f;
    static constexpr float kTurnAccelerationScale = 25.f;
    static constexpr float kKillPower = 400.f;
    static constexpr int kHitHideTime = 2;

    float speed = 0.f;
    float aclSpeed = 6.f;
    float curSpeed = 0.f;
    float dis = 0.f;
    int damage = 0;
    std::string targetTag;
    glm::vec3 bulletDetectionRange{0.f};
    float MaximumRotationSpeed = 120.f;
    float AcceleratedVelocity = 25.6f;
    float MaximumVelocity = 12.8f;
    float CurrentVelocity = 0.f;
    glm::vec3 endPoint{0.f};
    int penetrateNum = 0;
    bool isTrace = false;
    bool isBomb = false;
    float explosiveDmg = 0.f;
    float explosiveRadius = 0.f;
    float size = 0.f;
    glm::vec3 origin{1.f};
    float disTotal = 0.f;
    engine::Ref<CharacterState> target;
    float upDisTotal = 0.25f;
    float upSpeed = 2.f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Init(float maxSpeed, const glm::vec3& dir, float dis, int damage, std::string_view tag,
              const SkillParamData& skillParamData) override;

private:
    void Climb(float dt);
    void FindTarget();
    void TurnToTarget(float dt);

    std::vector<engine::Collider*> found_;  // reused by every search
};

}  // namespace game
