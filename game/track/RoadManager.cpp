/*
 * Owns the moving road of a run: it picks and instantiates the layout, moves it past the squad and
 * runs the finale. StartGame clears the last run, loads a layout and, for a normal level, binds
 * the finale groups and shows the boss or the obstacles. FixedUpdate then moves the road while the
 * game state allows it and isEnd is false, a flag that RoadCtrl raises after the last section.
 * HandleBossTime and HandleObsTime switch the game state and start the finale sequences.
 */
#include "game/track/RoadManager.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/services/SDKManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadPhases.h"
#include "game/track/RoadSearch.h"

namespace game {

namespace {

// The fallback layouts LevelRoad1..8 when the level has none of its own.
constexpr int kFallbackLayouts = 8;

// Testing for the path first turns a missing layout into null, which lets the callers try the next
// candidate.
const engine::Prefab* LoadIfExists(const std::string& path) {
    return engine::Resources::Exists(path) ? engine::Resources::Load<engine::Prefab>(path)
                                           : nullptr;
}

}  // namespace

RoadManager& RoadManager::Instance() {
    return FindOrCreateInstance(_instance, "RoadManager");
}

void RoadManager::Awake() {
    // A duplicate leaves before it subscribes or records a start position, so only the surviving
    // manager answers GameReset.
    if (DestroyIfDuplicate(*this, Instance())) {
        return;
    }
    // Remembered because FixedUpdate moves this transform during a run. ClearPreviousRun puts it
    // back here.
    startPosition_ = transform().localPosition();
    Messenger::AddListener(GameDefine::Listener::GameReset, this, &RoadManager::ClearPreviousRun);
}

void RoadManager::Start() {
    gm = &GameManager::Instance();
}

void RoadManager::OnDestroy() {
    Messenger::RemoveListener(GameDefine::Listener::GameReset, this,
                              &RoadManager::ClearPreviousRun);
    // A duplicate being destroyed must not clear the pointer to the real manager.
    if (_instance == this) {
        _instance = nullptr;
    }
}

GameManager& RoadManager::Gm() {
    // Fetched on demand as well as in Start, so methods called before Start still find the game
    // manager.
    if (!gm) {
        gm = &GameManager::Instance();
    }
    return *gm;
}

float RoadManager::speed() const {
    return static_cast<float>(GameManager::Instance().fowardSpeed);
}

void RoadManager::FixedUpdate() {
    const GameState state = Gm().GameState;
    // The road also moves during the obstacle finale but stands still in other states, such as
    // gameBossTime.
    if ((state != GameState::gameRunning && state != GameState::gameObsTime) || isEnd) {
        return;
    }
    engine::Transform& road = transform();
    // The road travels against its own forward direction. A speed of 5 over a step of 0.02 moves
    // it 0.1 units.
    road.Translate(-road.forward() * (speed() * engine::Time::deltaTime()));
}

void RoadManager::StartGame() {
    firstAddDoor = false;
    isEnd = false;
    bossTime = false;
    // This has to run before runPools_ is overwritten, because it compares the last run's pools
    // with the present ones.
    ClearPreviousRun();
    runPools_ = PoolManager::Instance();

    const bool infinity = Gm().isInfinity;
    if (infinity) {
        if (GameData::InfinityLevel <= 0) {
            GameData::InfinityLevel = 1;
        }
    }
    const engine::Prefab* const layout = LoadLayout(infinity);
    if (!layout) {
        spdlog::error("RoadManager: no road layout for level {}; the road stays empty",
                      GameData::Level);
        return;
    }
    engine::GameObject& road = engine::Instantiate(*layout, &transform());
    levelRoad = &road;
    if (infinity) {
        return;  // the endless road's segments bring their own bosses
    }
    BindFinale(road);
    // Even levels end with the boss and odd ones with the obstacle rows: level 4 shows BossGroup,
    // level 5 ObsGroup. BindFinale must run first, as it supplies both groups and the boss's
    // anchor.
    const bool bossLevel = GameData::Level % 2 == 0;
    if (bossGroup) {
        bossGroup->SetActive(bossLevel);
    }
    if (obsGroup) {
        obsGroup->SetActive(!bossLevel);
    }
    if (bossLevel) {
        InitBoss();
    }
}

const engine::Prefab* RoadManager::LevelLayout() {
    if (const engine::Prefab* own =
            LoadIfExists(fmt::format("LevelRoad/LevelRoad{}", GameData::Level))) {
        return own;
    }
    // Past the last authored level the last rows' layouts come round again.
    return LoadIfExists(
        fmt::format("LevelRoad/LevelRoad{}", GameTable::PlayedLevel(GameData::Level)));
}

void RoadManager::PreloadLayout() {
    // Makes the same lookups as LoadLayout for both modes and drops the results. The randomly
    // drawn fallback is not covered.
    LevelLayout();
    LoadIfExists(kInfinityLayout);
}

// Infinity mode knows a single layout. A normal level tries its own layout, then that of its
// played level, then one drawn from 1 to 8, and last the normal one. Null means none of them
// exists, and StartGame then leaves the road empty.
const engine::Prefab* RoadManager::LoadLayout(bool infinity) const {
    if (infinity) {
        return LoadIfExists(kInfinityLayout);
    }
    if (const engine::Prefab* level = LevelLayout()) {
        return level;
    }
    const int drawn = engine::Random::Range(1, kFallbackLayouts + 1);
    if (const engine::Prefab* fallback =
            LoadIfExists(fmt::format("LevelRoad/LevelRoad{}", drawn))) {
        return fallback;
    }
    return LoadIfExists(kNormalLayout);
}

void RoadManager::ClearPreviousRun() {
    engine::Runtime& runtime = this->runtime();
    // Copies of this scene's pools are handed back; a scene reload has destroyed the pools the
    // last run's copies came from, so those go altogether.
    const bool samePools = runPools_ && runPools_.Get() == PoolManager::Instance();
    for (const engine::Ref<engine::GameObject>& boss : bossCloneList) {
        if (boss && samePools) {
            PoolManager::ReleaseObject(boss);
        }
    }
    bossCloneList.clear();
    // The layout and whatever the last run left on the road (dropped weapons, chests, effects).
    const std::vector<engine::Transform*> children = transform().children();
    // Walks a copy of the child list, so destroying children cannot disturb the loop. While the
    // pools are the same, hidden children are left in place. After a scene reload, or before the
    // first run, all children go.
    for (engine::Transform* child : children) {
        if (!samePools || child->gameObject().activeSelf()) {
            runtime.Destroy(&child->gameObject());
        }
    }
    // These four pointed into the layout just removed and must not outlive it.
    levelRoad = nullptr;
    bossGroup = nullptr;
    obsGroup = nullptr;
    bossMid = nullptr;
    transform().SetLocalPosition(startPosition_);
}

// Looks the finale objects up by name. BossMid is searched for only below BossGroup, so a missing
// BossGroup leaves both unset. Missing parts are named in one message and stay null, which
// StartGame and InitBoss test for.
void RoadManager::BindFinale(engine::GameObject& layout) {
    engine::Transform* const boss = FindDescendant(layout.transform(), "BossGroup");
    engine::Transform* const obs = FindDescendant(layout.transform(), "ObsGroup");
    bossGroup = boss ? &boss->gameObject() : nullptr;
    obsGroup = obs ? &obs->gameObject() : nullptr;
    bossMid = boss ? FindDescendant(*boss, "BossMid") : nullptr;
    if (!boss || !obs || !bossMid) {
        spdlog::error("RoadManager: layout \"{}\" lacks{}{}{}", layout.name(),
                      boss ? "" : " BossGroup", obs ? "" : " ObsGroup",
                      bossMid ? "" : " BossGroup/BossMid");
    }
}

void RoadManager::InitBoss() {
    bossCloneList.clear();
    GameData::BossNum = 1;
    if (!bossPrefab) {
        // Loaded by path only when no template was set. The pointer is kept for later runs.
        bossPrefab = engine::Resources::Load<engine::Prefab>(kBossPrefab);
    }
    engine::GameObject* const boss = PoolManager::SpawnObject(bossPrefab);
    if (!boss) {
        spdlog::error("RoadManager: no end boss could be spawned; the level has no boss");
        return;
    }
    // Listed right after the spawn, so ClearPreviousRun can hand the copy back even if it has no
    // CharacterState.
    bossCloneList.emplace_back(boss);
    CharacterState* const unit = boss->GetComponent<CharacterState>();
    if (unit) {
        EnemyManager::Instance().AddEnemy(unit);
    }
    glm::vec3 position = transform().position();
    if (bossMid) {
        position = bossMid->position();
    } else {
        spdlog::error("RoadManager: no BossMid; the end boss stands at the road's origin");
    }
    // The boss is raised one unit above its anchor, or above the road's origin when there is none.
    boss->transform().SetPosition(position + glm::vec3(0.f, 1.f, 0.f));
    boss->transform().SetRotation(FacingSquad());
    boss->transform().SetParent(&transform(), true);
    if (unit) {
        unit->SetupBossData(-1);
    } else {
        spdlog::error("RoadManager: end boss \"{}\" has no CharacterState", boss->name());
    }
}

void RoadManager::HandleBossTime() {
    // This state stops FixedUpdate, so the road stands still from here on. The sequence gets an
    // empty callback, unlike the one RoadCtrl starts.
    Gm().GameState = GameState::gameBossTime;
    bossTime = true;
    SkillManager::Instance().bossTimeTrace = true;
    engine::StartCoroutine(*this, BossTimeSequence({}));
}

void RoadManager::HandleObsTime() {
    // The road keeps moving in this state, which carries the obstacle rows towards the squad.
    Gm().GameState = GameState::gameObsTime;
    SDKManager::Instance().ShowBannerAd(true);
    engine::StartCoroutine(*this, ObsTimeIE());
}

engine::Coroutine RoadManager::ObsTimeIE() {
    TweenCameraToFinale();
    if (PlayerController* squad = PlayerController::Instance()) {
        squad->ObsTimeSort();
    }
    co_await engine::WaitForSeconds{0.5f};
    // The squad is looked up again after the half-second wait, because the instance seen before
    // may be gone by then.
    if (PlayerController* squad = PlayerController::Instance()) {
        squad->CombineForObsTime();
    }
}

void RoadManager::ClearBossTimeAndEnd() {
    bossTime = false;
    // Clearing isEnd lets FixedUpdate move the road again as soon as the game state permits.
    isEnd = false;
}

}  // namespace game
