#pragma once

#include "engine/core/Ref.h"
#include "game/combat/EnemyAi.h"

namespace engine {
class NavMeshAgent;
}

namespace game {

// A monster of the boss fight: walks straight ahead at half its moveSpeed once the generator
// sets move, dies on the squad (costing the touched soldier one hit) or on the line behind it,
// and dies with the last boss ("BossDead").
class BossTimeEnemyAi final : public EnemyAi {
public:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

    virtual void SetNavSpeed(float speed);
    virtual void OnBossDead();
    void SetInvincible(bool invicible);

    bool move = false;
    bool IsUseNav = false;
    bool _isSet = false;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;
};

}  // namespace game
