/*
 * Boots the game on a save folder of its own and can bring it into its heaviest fight. The
 * constructor sets up the backend, random seed, storage and preferences before it starts the
 * scenes, then runs frames until the lobby's panel is on top. SetUpHeaviestFight starts from that
 * lobby, so it has to come first on a new game. The backend, tables and panel stack are reached
 * through globals, which the destructor clears so that another game can follow in the same
 * process.
 */
#include "support/BenchGame.h"
#include "engine/core/SourceTree.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/platform/Backend.h"
#include "game/GameContent.h"
#include "game/combat/EnemyManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/track/MonsterGenerator.h"
#include "game/track/RoadManager.h"
#include "game/ui/BasePanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIPanelManager.h"

namespace bench {

namespace {

constexpr int kToughBoss = 1'000'000'000;
// The tutorial table's last step, "completed".
constexpr int kTutorialDone = 8;
// How far the arena's boss-time line lies before its middle.
constexpr float kBossLineBeforeMid = 12.f;

bool LobbyShown() {
    const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
    return top && top->gameObject().name() == "GamePanel";
}

void LevelUpSkill(int id) {
    game::Messenger::Broadcast<int>(game::GameDefine::Listener::PlayerSkillLevelUp, id);
}

}  // namespace

BenchGame::BenchGame(engine::Backend& backend, int level, std::uint64_t seed) {
    static int made = 0;
    // The process id keeps benchmarks running side by side apart, and the counter keeps apart the
    // games of one process: the first two of process 4321 end in 4321-0 and 4321-1. Removing the
    // folder first drops what an earlier process with the same id may have left.
    dir_ = std::filesystem::temp_directory_path() /
           ("squadrun-bench-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(dir_);
    engine::Backend::SetCurrent(&backend);
    engine::Random::InitState(seed);
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->OpenStorage(dir_);
    // Written once the storage is open on the new folder and before the scenes start, so the boot
    // already finds them.
    engine::PlayerPrefs::SetInt("Level", level);
    // A player past the tutorial: its hints and paused steps stay out of the measured frames.
    engine::PlayerPrefs::SetInt("TutorialPro", kTutorialDone);
    std::string error;
    if (!game::SetUpContent(engine::SourceTree() / "content", tables_, &error)) {
        spdlog::critical("the content does not load: {}", error);
        std::abort();
    }
    game::StartGameScenes(*runtime_);
    // Gives the boot at most 600 frames, ten seconds of game time.
    for (int i = 0; i < 600 && !LobbyShown(); ++i) {
        Frame();
    }
}

BenchGame::~BenchGame() {
    // The runtime goes first, while the tables and the backend its objects may use still exist;
    // left to member order, tables_ would be destroyed before it. The folder goes last, once
    // nothing has the save open.
    runtime_.reset();
    game::UIPanelManager::ResetForTests();
    game::GameTable::UseTables(nullptr);
    engine::Backend::SetCurrent(nullptr);
    std::filesystem::remove_all(dir_);
}

void KeepSquadShielded() {
    // Does nothing while there is no squad. The value is set, not added, so each call refills the
    // shield to the same depth.
    if (game::PlayerController* squad = game::PlayerController::Instance()) {
        squad->shieldVal = 1'000'000;
    }
}

void SetUpHeaviestFight(BenchGame& game) {
    // The lobby's start tap: the run's screen replaces the lobby's.
    auto* lobby = dynamic_cast<game::GamePanel*>(game::UIPanelManager::GetTopPanel());
    // The cast gives null both when no panel is open and when the top one is of another type.
    if (!lobby) {
        spdlog::critical("the game did not reach its lobby");
        std::abort();
    }
    lobby->OnStart();
    game::PlayerController& squad = *game::PlayerController::Instance();
    squad.UpdateSoldiersCountNew("+", 34, false, false);
    LevelUpSkill(3);  // homing
    LevelUpSkill(2);  // multi-shot: level 2 and up fire 3 bullets a volley
    LevelUpSkill(2);
    game::RoadManager& road = game::RoadManager::Instance();
    if (!road.bossMid) {
        spdlog::critical("level 2 has no boss arena");
        std::abort();
    }
    // A second boss beside the first.
    if (const auto* boss = engine::Resources::Load<engine::Prefab>("Boss/Boss")) {
        engine::GameObject* second = game::PoolManager::SpawnObject(
            boss, road.bossMid->position() + glm::vec3(2.5f, 1.f, 0.f),
            glm::quat(glm::vec3(0.f, glm::radians(180.f), 0.f)));
        // As a child of the road the boss is carried along by the scroll below, so it keeps its
        // place beside the arena's middle. The spawner further down is parented for the same
        // reason.
        second->transform().SetParent(&road.transform(), true);
        auto* unit = second->GetComponent<game::CharacterState>();
        game::EnemyManager::Instance().AddEnemy(unit);
        unit->SetupBossData(-1);
    }
    // Boss-fight monsters walking in from the arena.
    if (const auto* spawner = engine::Resources::Load<engine::Prefab>("Track/MonsterGenerator")) {
        engine::GameObject& generator = engine::Instantiate(*spawner, &road.transform());
        generator.transform().SetPosition(road.bossMid->position() + glm::vec3(0.f, 0.f, -3.f));
        generator.GetComponent<game::MonsterGenerator>()->SetDataAndGen(
            game::GameTable::tables().monster_tableObj.GetEnemy(1));
    }
    // Straight into the fight: the road scrolled up to the arena's boss-time line, where a run's
    // squad enters the fight.
    engine::Transform& roadTransform = road.transform();
    const glm::vec3 forward = roadTransform.forward();
    // The distance from squad to arena middle, measured along the road only, less the 12 units to
    // the boss-time line. With the middle 100 ahead this gives 88: the road moves back by 88, the
    // squad stays put, and the middle ends up 12 ahead.
    const float ahead = glm::dot(road.bossMid->position() - squad.transform().position(), forward) -
                        kBossLineBeforeMid;
    roadTransform.Translate(-forward * ahead);
    road.HandleBossTime();
    for (int i = 0; i < 60 * 3; ++i) {
        KeepSquadShielded();
        game.Frame();
    }
    // Searched for after three seconds of boss time and across the whole runtime, so the arena's
    // own boss is toughened as well as the one spawned above; other units keep their hit points.
    std::vector<game::CharacterState*> units;
    game.runtime().FindObjectsOfType(units);
    for (game::CharacterState* unit : units) {
        if (unit->isBoss) {
            unit->characterData.ChangeHp(kToughBoss);
        }
    }
    // Four more seconds, 240 frames, so that a caller starts measuring with the fight in full
    // swing.
    for (int i = 0; i < 60 * 4; ++i) {
        KeepSquadShielded();
        game.Frame();
    }
}

}  // namespace bench
