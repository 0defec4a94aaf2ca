#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/RunParticipants.h"

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

namespace game {

class CharacterState;

// The enemy registry that bullets and skills ask for targets. Only bosses are registered (by the
// road); distances run from a unit's foot point to the position of the object asked about.
// One instance for the whole application, kept across scene loads.
class EnemyManager final : public engine::Component, public EnemiesParticipant {
public:
    // Farthest a unit may lie from the asker for GetTheNearestEnemy(target).
    static constexpr float kNearestRange = 15.f;
    // Hit effects warmed at once: a full squad's volleys into a crowd keep about 250 alive (each
    // shows for 1.2 s), and a pool that grows mid-fight makes its copies in the middle of frames.
    static constexpr int kHitEffPoolSize = 320;
    // Bosses farther than this along the road from a fight take no part in it: the endless road
    // may already show the next boss section far ahead.
    static constexpr float kBossReach = 40.f;

    static EnemyManager& Instance();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Loads "Eff/PunchLight" into enemyHitEff and warms its pool (once per pool manager).
    void Warm();

    // Registers a unit once; adding it again changes nothing.
    void AddEnemy(CharacterState* enemyAi);
    void RemoveEnemy(const CharacterState* enemyAi);
    void AddBossTimeEnemy(engine::GameObject* enemyAi);
    void RemoveBossTimeEnemy(const engine::GameObject* enemyAi);

    // The nearest alive, active unit with a foot point, or null when it lies farther than 15.
    CharacterState* GetTheNearestEnemy(const engine::Transform& target) const;
    // The nearest alive unit with a foot point other than excludeCha (active or not), or null
    // when it lies farther than dis2.
    CharacterState* GetTheNearestEnemy(const engine::Transform& target, float dis2,
                                       const CharacterState* excludeCha) const;
    // Scans the registry in a random direction and returns the first alive, active unit with a
    // foot point closer than randomDis, or null.
    CharacterState* GetRandomNearEnemy(const engine::Transform& target, float randomDis) const;

    // Any registered boss, alive or dead.
    bool BossActive() const;
    int GetActiveBossNum() const;
    // Living bosses within kBossReach along the road (Z) of `point`.
    int GetActiveBossNumNear(const glm::vec3& point) const;

    // EnemiesParticipant
    void ClearLiveEnemies() override;
    void WarmPools() override { Warm(); }

    std::vector<engine::Ref<CharacterState>> enemyAis;
    std::vector<engine::Ref<engine::GameObject>> bossTimeEnemyAis;
    // The hit effect bullets spawn from the pools; null until Warm finds it.
    const engine::Prefab* enemyHitEff = nullptr;
    // Written by the road at the start of boss time.
    glm::vec3 bossMoveEndPos{0.f};

private:
    inline static engine::Ref<EnemyManager> _instance;
};

}  // namespace game
