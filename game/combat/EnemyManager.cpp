/*
 * Keeps the list of enemy units that targeting searches and boss counts run over, and a separate
 * list of boss-time objects. Units enter through AddEnemy and leave through RemoveEnemy. Both
 * lists hold references that can go null while still listed, so the searches and counts test each
 * entry before using it. Searches measure to a unit's foot point, and a unit without one is not
 * picked.
 */
#include "game/combat/EnemyManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/PoolManager.h"
#include "game/core/SceneInstance.h"
#include "game/squad/CharacterState.h"

namespace game {

namespace {

// A registered unit's foot point, or null when the unit is gone or has none.
const engine::Transform* FootOf(const engine::Ref<CharacterState>& unit) {
    const CharacterState* const state = unit.Get();
    return state ? state->footPoint.Get() : nullptr;
}

}  // namespace

EnemyManager& EnemyManager::Instance() {
    return FindOrCreateInstance(_instance, "EnemyManager");
}

void EnemyManager::Awake() {
    DestroyIfDuplicate(*this, Instance());
}

void EnemyManager::OnDisable() {
    // Only the boss-time list is emptied here; the unit list has its own ClearLiveEnemies.
    bossTimeEnemyAis.clear();
}

void EnemyManager::OnDestroy() {
    // A duplicate being destroyed must not clear the slot that the real instance holds.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void EnemyManager::Warm() {
    enemyHitEff = engine::Resources::Load<engine::Prefab>("Eff/PunchLight");
    if (!enemyHitEff) {
        spdlog::error("EnemyManager: no hit effect at \"Eff/PunchLight\"; bullets hit without one");
        return;
    }
    // Repeated calls in one scene stop here instead of warming a second pool. Without a
    // PoolManager instance the check is skipped and warming goes ahead.
    const PoolManager* const pools = PoolManager::Instance();
    if (pools && pools->PoolOf(*enemyHitEff)) {
        return;  // this scene's pools already hold it
    }
    PoolManager::WarmPool(enemyHitEff, kHitEffPoolSize, false);
}

void EnemyManager::AddEnemy(CharacterState* enemyAi) {
    const bool known = std::any_of(enemyAis.begin(), enemyAis.end(),
                                   [enemyAi](const auto& unit) { return unit.Get() == enemyAi; });
    // A unit is listed once at most; a double entry would count a boss twice and outlive a single
    // RemoveEnemy.
    if (enemyAi && !known) {
        enemyAis.emplace_back(enemyAi);
    }
}

void EnemyManager::RemoveEnemy(const CharacterState* enemyAi) {
    const auto found = std::find_if(enemyAis.begin(), enemyAis.end(),
                                    [enemyAi](const auto& unit) { return unit.Get() == enemyAi; });
    // The null test matters because a reference whose unit is gone also yields null, so a null
    // argument would otherwise erase such an entry.
    if (enemyAi && found != enemyAis.end()) {
        enemyAis.erase(found);
    }
}

// Unlike AddEnemy, this does not look for duplicates: an object added twice needs two removals.
void EnemyManager::AddBossTimeEnemy(engine::GameObject* enemyAi) {
    if (enemyAi) {
        bossTimeEnemyAis.emplace_back(enemyAi);
    }
}

void EnemyManager::RemoveBossTimeEnemy(const engine::GameObject* enemyAi) {
    const auto found =
        std::find_if(bossTimeEnemyAis.begin(), bossTimeEnemyAis.end(),
                     [enemyAi](const auto& object) { return object.Get() == enemyAi; });
    if (enemyAi && found != bossTimeEnemyAis.end()) {
        bossTimeEnemyAis.erase(found);
    }
}

CharacterState* EnemyManager::GetTheNearestEnemy(const engine::Transform& target) const {
    const glm::vec3 from = target.position();
    CharacterState* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& unit : enemyAis) {
        const engine::Transform* const foot = FootOf(unit);
        // FootOf returns null for a missing unit, so testing foot first makes the unit accesses
        // after it valid.
        if (!foot || unit->isDie() || !unit->gameObject().activeInHierarchy()) {
            continue;
        }
        const float distance = glm::distance(foot->position(), from);
        // The strict comparison lets the earlier registered unit win a tie.
        if (distance < bestDistance) {
            best = unit.Get();
            bestDistance = distance;
        }
    }
    // The range is applied only to the winner: if the nearest unit is too far, all others are too.
    return best && bestDistance <= kNearestRange ? best : nullptr;
}

// Same scan with the caller's limit and one unit left out; a null excludeCha leaves out nobody.
// Inactive units are not filtered here, unlike in the overload above. The limit dis2 is compared
// with the plain distance, not a squared one, so 5 means 5 units.
CharacterState* EnemyManager::GetTheNearestEnemy(const engine::Transform& target, float dis2,
                                                 const CharacterState* excludeCha) const {
    const glm::vec3 from = target.position();
    CharacterState* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& unit : enemyAis) {
        const engine::Transform* const foot = FootOf(unit);
        if (!foot || unit->isDie() || unit.Get() == excludeCha) {
            continue;
        }
        const float distance = glm::distance(foot->position(), from);
        if (distance < bestDistance) {
            best = unit.Get();
            bestDistance = distance;
        }
    }
    return best && bestDistance <= dis2 ? best : nullptr;
}

CharacterState* EnemyManager::GetRandomNearEnemy(const engine::Transform& target,
                                                 float randomDis) const {
    const glm::vec3 from = target.position();
    const auto qualifies = [&](const engine::Ref<CharacterState>& unit) {
        const engine::Transform* const foot = FootOf(unit);
        return foot && !unit->isDie() && unit->gameObject().activeInHierarchy() &&
               glm::distance(foot->position(), from) < randomDis;
    };
    // The random draw only chooses the end from which the list is scanned, and the first unit that
    // qualifies is taken. With A, B and C all in range the result is A or C, not B.
    if (engine::Random::Range(0, 2) == 1) {
        const auto found = std::find_if(enemyAis.begin(), enemyAis.end(), qualifies);
        return found != enemyAis.end() ? found->Get() : nullptr;
    }
    const auto found = std::find_if(enemyAis.rbegin(), enemyAis.rend(), qualifies);
    return found != enemyAis.rend() ? found->Get() : nullptr;
}

// A dead boss still counts while it is registered, whereas the two counts below leave it out.
bool EnemyManager::BossActive() const {
    return std::any_of(enemyAis.begin(), enemyAis.end(),
                       [](const auto& unit) { return unit && unit->isBoss; });
}

int EnemyManager::GetActiveBossNum() const {
    return static_cast<int>(std::count_if(enemyAis.begin(), enemyAis.end(), [](const auto& unit) {
        return unit && unit->isBoss && !unit->isDie();
    }));
}

int EnemyManager::GetActiveBossNumNear(const glm::vec3& point) const {
    return static_cast<int>(
        std::count_if(enemyAis.begin(), enemyAis.end(), [&point](const auto& unit) {
            // Only the gap along z matters, in either direction: a boss at z 50 and a point at z
            // 45 are 5 apart however far they are sideways.
            return unit && unit->isBoss && !unit->isDie() &&
                   std::abs(unit->transform().position().z - point.z) <= kBossReach;
        }));
}

void EnemyManager::ClearLiveEnemies() {
    // This only forgets the units; their objects are neither destroyed nor returned to a pool
    // here.
    enemyAis.clear();
}

}  // namespace game
