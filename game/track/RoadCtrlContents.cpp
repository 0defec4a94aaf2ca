/*
 * Fills an ordinary section with enemies and coins drawn from its table row. RoadCtrl::FillSection
 * calls InitSectionContents after the old clones are released and the section is counted. Enemies
 * take free slots among the segment's anchors, and coins form one row along a drawn lane. All
 * copies come from the pools, hang under the segment and go into the clone lists, which is how the
 * next refill finds them.
 */
#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/PoolManager.h"
#include "game/data/ExcelData/Monster.h"
#include "game/data/ExcelData/Section.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/CharacterState.h"
#include "game/track/EnemyTool.h"
#include "game/track/RoadCtrl.h"
#include "game/track/RoadSearch.h"

namespace game {

namespace {

constexpr int kMeleeAttack = 0;
constexpr int kRangedAttack = 1;
// One in this many enemies stands as a figure (a counter that kills on touch) instead of a unit.
constexpr int kFigureOneIn = 2;
constexpr float kCoinSpacing = 1.2f;
// The endless road's first sections carry no enemies: a squad of one meets its gates first.
constexpr int kCalmEndlessSections = 3;

}  // namespace

void RoadCtrl::InitSectionContents() {
    if (!curlevelSection) {
        return;
    }
    // FillSection has already counted this section, so counts 1 to 3 stay without enemies and the
    // fourth can be the first to have them. Coins are placed either way.
    const bool opening = GameManager::Instance().isInfinity &&
                         GameData::InfinitySectionAddNum <= kCalmEndlessSections;
    if (!opening) {
        InitEnemies();
    }
    InitCoins();
}

void RoadCtrl::InitEnemies() {
    const ExcelData::LevelSection& section = *curlevelSection;
    // Keeps the slot numbers that are in range, have an anchor and are not yet listed. With six
    // anchors, points 0, 2, 2 and 9 leave 0 and 2.
    std::vector<int> free;
    for (const int point : section.EnemyPoints()) {
        if (point >= 0 && point < static_cast<int>(enemyPoints.size()) &&
            enemyPoints[static_cast<std::size_t>(point)] &&
            std::find(free.begin(), free.end(), point) == free.end()) {
            free.push_back(point);
        }
    }
    // Range leaves out its upper end, so the + 1 makes MaxEnemyNum itself possible. The number is
    // then capped by the free slots: three wanted with two free gives two.
    const int wanted = engine::Random::Range(section.MinEnemyNum(), section.MaxEnemyNum() + 1);
    const int count = std::min(wanted, static_cast<int>(free.size()));
    const std::span<const int> types = section.EnemyTypes();
    for (int i = 0; i < count && !types.empty(); ++i) {
        const int pick = engine::Random::Range(0, static_cast<int>(free.size()));
        const int point = free[static_cast<std::size_t>(pick)];
        // Taking the drawn slot off the list keeps two enemies from sharing an anchor. The slot is
        // used up even if no enemy can be placed there afterwards.
        free.erase(free.begin() + pick);
        const engine::Transform& anchor = *enemyPoints[static_cast<std::size_t>(point)];
        usedPosList.push_back(anchor.gameObject().name());

        const int type = types[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(types.size())))];
        const ExcelData::Enemy* const row = GameTable::tables().monster_tableObj.GetEnemy(type);
        if (!row) {
            continue;
        }
        const bool unitKind =
            row->AttackType() == kMeleeAttack || row->AttackType() == kRangedAttack;
        // An enemy whose AttackType is neither 0 nor 1 has no unit template and becomes a figure.
        // The others do so for one of the two possible draws.
        const bool figure = !unitKind || engine::Random::Range(0, kFigureOneIn) == 0;
        const engine::Prefab* const prefab = figure                              ? figurePrefab
                                             : row->AttackType() == kMeleeAttack ? meleePrefab
                                                                                 : rangedPrefab;
        engine::GameObject* const enemy =
            PoolManager::SpawnObject(prefab, anchor.position(), FacingSquad());
        if (!enemy) {
            spdlog::error("RoadCtrl \"{}\": no enemy template for enemy {}; the slot stays empty",
                          gameObject().name(), type);
            continue;
        }
        enemy->transform().SetParent(&transform(), true);
        enemyCloneList.emplace_back(enemy);
        // A figure's counter is raised to at least 1, and InitHp is set before SetHp reads it. A
        // copy with both components is treated as a counter, since EnemyTool is tested first.
        if (EnemyTool* const tool = enemy->GetComponent<EnemyTool>()) {
            tool->InitHp = std::max(1, row->HP());
            tool->SetHp(tool->InitHp);
        } else if (CharacterState* const unit = enemy->GetComponent<CharacterState>()) {
            unit->SetupData(*row, false, row->HP());
        }
    }
}

void RoadCtrl::InitCoins() {
    const ExcelData::LevelSection& section = *curlevelSection;
    // The lane draw below needs at least one lane, because it indexes the list with the result.
    if (coinLanes.empty() || !coinPrefab) {
        return;
    }
    const int count = engine::Random::Range(section.MinCoinNum(), section.MaxCoinNum() + 1);
    const engine::Ref<engine::Transform>& lane = coinLanes[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(coinLanes.size())))];
    if (!lane) {
        return;
    }
    const glm::vec3 forward = transform().forward();
    for (int i = 0; i < count; ++i) {
        // Coin i stands i * 1.2 from the lane anchor along the segment's forward direction: 0,
        // 1.2, 2.4 and so on.
        const glm::vec3 at = lane->position() + forward * (kCoinSpacing * static_cast<float>(i));
        engine::GameObject* const coin = PoolManager::SpawnObject(coinPrefab, at, lane->rotation());
        if (!coin) {
            // If one spawn fails the row ends there, and the coins already placed stay listed.
            return;
        }
        coin->transform().SetParent(&transform(), true);
        coinCloneList.emplace_back(coin);
    }
}

}  // namespace game
