#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Prefab;
}  // namespace engine

namespace game {

namespace ExcelData {
class Enemy;
}

// Drops up to three waves of boss-time enemies at random, well-spaced points of its spawn area
// while the run is going, once given an enemy table row.
class MonsterGenerator final : public engine::Component {
public:
    // Draws per point before the best point found so far is taken.
    static constexpr int kMaxDrawAttempts = 30;
    static constexpr int kMaxWaves = 3;
    // Points kept from earlier waves before the list starts over.
    static constexpr std::size_t kMaxKeptPoints = 9;

    void Start() override;
    void Update() override;

    // Sets the enemy row and switches spawning on.
    void SetDataAndGen(const ExcelData::Enemy* enemy);
    // Forgets the points, the row and the wave count; spawning off.
    void ResetData();

    // The enemy spawned ("Enemy/BossTimeMonster" in our content).
    const engine::Prefab* monster = nullptr;
    int monsterCount = 5;
    float minDistance = 1.2f;
    bool StartGen = false;
    float spawnSpeed = 1.f;
    float spawnTime = 5.f;
    float _spawnTime = 0.f;
    int _spawnCount = 0;
    // World height the enemies are put at.
    float spawnHeight = 27.575f;
    const ExcelData::Enemy* enemyData = nullptr;
    // The area spawned in (its bounding box); the object's own collider when unset.
    engine::Ref<engine::Collider> spawnArea;
    std::vector<glm::vec3> spawnPoints;
    std::vector<engine::Ref<engine::GameObject>> bossTimeEnemyAis;

private:
    void SpawnWave();
    // A point of the area at least minDistance from every kept point, or after
    // kMaxDrawAttempts draws the one farthest from them; sets *bounded when the bound was hit.
    glm::vec3 DrawPoint(bool* bounded) const;
    void SpawnOne(const glm::vec3& point);
};

}  // namespace game
