/*
 * Spawns waves of pooled enemies at random points in a collider's bounding box. SetDataAndGen
 * supplies the row and switches spawning on; Update counts down while the run is going and calls
 * SpawnWave, which gets each position from DrawPoint and hands it to SpawnOne. Used points stay in
 * spawnPoints across waves, so later enemies keep their distance from earlier ones too.
 * SetDataAndGen must come after Start, which switches spawning off.
 */
#include "game/track/MonsterGenerator.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/BossTimeEnemyAi.h"
#include "game/core/PoolManager.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "game/track/RoadSearch.h"

namespace game {

void MonsterGenerator::Start() {
    StartGen = false;
    _spawnTime = 0.f;
    _spawnCount = 0;
    if (!spawnArea) {
        spawnArea = gameObject().GetComponent<engine::Collider>();
    }
}

void MonsterGenerator::SetDataAndGen(const ExcelData::Enemy* enemy) {
    if (!enemy) {
        spdlog::error("MonsterGenerator \"{}\": no enemy row given; not spawning",
                      gameObject().name());
        return;
    }
    enemyData = enemy;
    StartGen = true;
}

void MonsterGenerator::ResetData() {
    spawnPoints.clear();
    StartGen = false;
    enemyData = nullptr;
    _spawnCount = 0;
}

void MonsterGenerator::Update() {
    if (!StartGen || _spawnCount >= kMaxWaves ||
        GameManager::Instance().GameState != GameState::gameRunning) {
        return;
    }
    // The timer starts at zero, so the first wave comes at once. With spawnTime 5 and spawnSpeed 1
    // the next follows about five seconds later; a spawnSpeed of 2 halves that.
    if (_spawnTime <= 0.f) {
        _spawnTime = spawnTime;
        SpawnWave();
    } else {
        _spawnTime -= spawnSpeed * engine::Time::deltaTime();
    }
}

void MonsterGenerator::SpawnWave() {
    if (!spawnArea || !monster) {
        spdlog::error("MonsterGenerator \"{}\": no {}; spawning stops", gameObject().name(),
                      spawnArea ? "monster template" : "spawn area");
        // Switching off here keeps the error from being logged again at every interval.
        StartGen = false;
        return;
    }
    // With five monsters a wave the list holds 5 and then 10 points, so the third wave finds more
    // than 9 and begins with an empty list.
    if (spawnPoints.size() > kMaxKeptPoints) {
        spawnPoints.clear();
    }
    bool bounded = false;
    for (int i = 0; i < monsterCount; ++i) {
        const glm::vec3 point = DrawPoint(&bounded);
        SpawnOne(point);
        // Stored before the next draw, so that enemies of the same wave are spaced from each other
        // as well.
        spawnPoints.push_back(point);
    }
    // DrawPoint only ever sets the flag, so one crowded point is enough for the warning, which
    // appears once per wave.
    if (bounded) {
        spdlog::warn(
            "MonsterGenerator \"{}\": the spawn area holds no {} points {} apart; some stand "
            "closer",
            gameObject().name(), monsterCount, minDistance);
    }
    ++_spawnCount;
}

glm::vec3 MonsterGenerator::DrawPoint(bool* bounded) const {
    const engine::Aabb box = spawnArea->bounds();
    const float y = (box.min.y + box.max.y) * 0.5f;
    glm::vec3 best{0.f};
    float bestGap = -1.f;
    for (int attempt = 0; attempt < kMaxDrawAttempts; ++attempt) {
        const glm::vec3 point(engine::Random::Range(box.min.x, box.max.x), y,
                              engine::Random::Range(box.min.z, box.max.z));
        // With no kept points the gap stays at this maximum and the first draw is accepted.
        float gap = std::numeric_limits<float>::max();
        for (const glm::vec3& used : spawnPoints) {
            gap = std::min(gap, glm::distance(point, used));
        }
        if (gap >= minDistance) {
            return point;
        }
        // Remembers the fallback: after gaps of 0.5 and 0.8 with a minDistance of 1.2, the second
        // point is kept. Since bestGap starts at -1, the first rejected draw is always stored.
        if (gap > bestGap) {
            bestGap = gap;
            best = point;
        }
    }
    *bounded = true;
    return best;
}

void MonsterGenerator::SpawnOne(const glm::vec3& point) {
    // Only x and z come from the drawn point; its y is the middle of the box and is replaced by
    // spawnHeight.
    engine::GameObject* const enemy =
        PoolManager::SpawnObject(monster, glm::vec3(point.x, spawnHeight, point.z), FacingSquad());
    if (!enemy) {
        return;  // the pool has logged why
    }
    if (auto* ai = enemy->GetComponent<BossTimeEnemyAi>()) {
        ai->move = true;
    }
    if (auto* unit = enemy->GetComponent<CharacterState>(); unit && enemyData) {
        unit->SetupData(*enemyData, false, 1);
    }
    bossTimeEnemyAis.emplace_back(enemy);
}

}  // namespace game
