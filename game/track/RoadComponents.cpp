/*
 * Ties the names of the road components and their fields to the C++ types and members behind them.
 * One function makes the registrations, each a chain that starts with the type and adds a name and
 * a member pointer per field. Members that the components work out while running are left out.
 */
#include "game/track/RoadComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/track/CustomRoadManager.h"
#include "game/track/EnemyTool.h"
#include "game/track/InfinityRoadHost.h"
#include "game/track/MonsterGenTool.h"
#include "game/track/MonsterGenerator.h"
#include "game/track/RoadChallenge.h"
#include "game/track/RoadCtrl.h"
#include "game/track/RoadManager.h"

namespace game {

// Each string is a key of its own, separate from the member pointer beside it. Renaming a member
// changes the pointer, while changing the string changes the name the registry knows.
void RegisterRoadComponents(engine::ComponentRegistry& registry) {
    // RoadManager::StartGame clears bossGroup, obsGroup and bossMid and looks them up again in the
    // layout it instantiates, so values set through these fields last only until then. bossPrefab
    // is kept and is loaded by path only when unset.
    registry.Register<RoadManager>("RoadManager")
        .Field("bossGroup", &RoadManager::bossGroup)
        .Field("obsGroup", &RoadManager::obsGroup)
        .Field("bossMid", &RoadManager::bossMid)
        .Field("bossPrefab", &RoadManager::bossPrefab)
        .Field("finaleCameraEuler", &RoadManager::finaleCameraEuler)
        .Field("finaleCameraZ", &RoadManager::finaleCameraZ)
        .Field("finaleCameraSetsHeight", &RoadManager::finaleCameraSetsHeight)
        .Field("finaleCameraHeight", &RoadManager::finaleCameraHeight);
    registry.Register<CustomRoadManager>("CustomRoadManager");
    // The clone lists, usedPosList, curlevelSection and curLevelSubIndex are not registered,
    // because RoadCtrl fills them itself for each section. The skin colours start as white, so an
    // unset skin paints the segment white.
    registry.Register<RoadCtrl>("RoadCtrl")
        .Field("leftDoor", &RoadCtrl::leftDoor)
        .Field("rightDoor", &RoadCtrl::rightDoor)
        .Field("leftDoor2", &RoadCtrl::leftDoor2)
        .Field("rightDoor2", &RoadCtrl::rightDoor2)
        .Field("doorPrefab", &RoadCtrl::doorPrefab)
        .Field("bossPrefab", &RoadCtrl::bossPrefab)
        .Field("coinPrefab", &RoadCtrl::coinPrefab)
        .Field("figurePrefab", &RoadCtrl::figurePrefab)
        .Field("meleePrefab", &RoadCtrl::meleePrefab)
        .Field("rangedPrefab", &RoadCtrl::rangedPrefab)
        .Field("enemyPoints", &RoadCtrl::enemyPoints)
        .Field("coinLanes", &RoadCtrl::coinLanes)
        .Field("BossTimeObj", &RoadCtrl::BossTimeObj)
        .Field("BossRoad", &RoadCtrl::BossRoad)
        .Field("BossSpawnPos", &RoadCtrl::BossSpawnPos)
        .Field("BossBulletPos", &RoadCtrl::BossBulletPos)
        .Field("BossBulletPosSp", &RoadCtrl::BossBulletPosSp)
        .Field("monsterGenerator", &RoadCtrl::monsterGenerator)
        .Field("meshRenderers", &RoadCtrl::meshRenderers)
        .Field("skin1", &RoadCtrl::skin1)
        .Field("skin2", &RoadCtrl::skin2)
        .Field("skin3", &RoadCtrl::skin3)
        .Field("skin4", &RoadCtrl::skin4);
    registry.Register<InfinityRoadHost>("InfinityRoadHost")
        .Field("segments", &InfinityRoadHost::segments)
        .Field("segmentLength", &InfinityRoadHost::segmentLength)
        .Field("recycleBehindZ", &InfinityRoadHost::recycleBehindZ);
    // The constructor already gives ints its 17 values, so a RoadChallenge has rows even when this
    // field is never set. An unset obs makes Init log an error and build nothing.
    registry.Register<RoadChallenge>("RoadChallenge")
        .Field("trans", &RoadChallenge::trans)
        .Field("obs", &RoadChallenge::obs)
        .Field("ints", &RoadChallenge::ints);
    // RoadCtrl reaches a generator through its monsterGenerator field and hands it an enemy row
    // when a section boss is placed.
    registry.Register<MonsterGenerator>("MonsterGenerator")
        .Field("monster", &MonsterGenerator::monster)
        .Field("monsterCount", &MonsterGenerator::monsterCount)
        .Field("minDistance", &MonsterGenerator::minDistance)
        .Field("spawnSpeed", &MonsterGenerator::spawnSpeed)
        .Field("spawnTime", &MonsterGenerator::spawnTime)
        .Field("spawnHeight", &MonsterGenerator::spawnHeight)
        .Field("spawnArea", &MonsterGenerator::spawnArea);
    registry.Register<MonsterGenTool>("MonsterGenTool");
    // For counters spawned by RoadCtrl::InitEnemies, InitHp is overwritten with the enemy row's
    // hit points.
    registry.Register<EnemyTool>("EnemyTool")
        .Field("textNum", &EnemyTool::textNum)
        .Field("anim", &EnemyTool::anim)
        .Field("col", &EnemyTool::col)
        .Field("IsIdleFight", &EnemyTool::IsIdleFight)
        .Field("InitHp", &EnemyTool::InitHp);
}

}  // namespace game
