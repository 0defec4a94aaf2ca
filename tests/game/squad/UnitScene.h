/*
 * Builds a small combat scene in code, so that unit tests can run without the full play scene.
 * SetUp installs a headless backend, creates the managers, the event log and the squad with its
 * leader, and then runs one frame before fixing the numbers the tests start from. Tests add units
 * through the two make functions, advance time with Frames or Seconds, and read results from the
 * units or from the log's list of broadcasts. Progress values live in static game data, so
 * TearDown puts them back for the next test.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/SourceTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/core/SpawnProbes.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progression/QuestType.h"
#include "game/shop/SkinManager.h"
#include "game/squad/CharacterAnimEvent.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"

namespace game::test {

// The soldiers' real animation controller, read from the game's content.
inline std::unique_ptr<engine::AnimatorController> LoadSoldierController() {
    // A missing or malformed file makes the JSON parser throw here. A file that parses but is
    // refused as a controller fails the test with the error text, and null is returned.
    std::ifstream in(engine::SourceTree() / "content/resources/Anim/Soldier.json");
    std::string error;
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(in), &error);
    EXPECT_NE(controller, nullptr) << error;
    return controller;
}

// Writes down the unit's broadcasts.
class UnitEventLog : public engine::Component {
public:
    void Awake() override {
        Messenger::AddListener<QuestType, int>(GameDefine::Listener::Quest, this,
                                               &UnitEventLog::Quest);
        Messenger::AddListener(GameDefine::Listener::BossDead, this, &UnitEventLog::BossDead);
        Messenger::AddListener<int>(GameDefine::Listener::BossHit, this, &UnitEventLog::BossHit);
    }
    void OnDestroy() override {
        // Mirrors Awake: each removal uses the same key, argument types and method as its
        // registration, so the messenger does not keep a listener for a destroyed log.
        Messenger::RemoveListener<QuestType, int>(GameDefine::Listener::Quest, this,
                                                  &UnitEventLog::Quest);
        Messenger::RemoveListener(GameDefine::Listener::BossDead, this, &UnitEventLog::BossDead);
        Messenger::RemoveListener<int>(GameDefine::Listener::BossHit, this, &UnitEventLog::BossHit);
    }

    // Broadcasts in the order they arrived, as plain text that tests can compare whole. The quest
    // type is written as its number, so type 3 with amount 1 becomes "Quest 3 1".
    std::vector<std::string> events;

private:
    void Quest(QuestType type, int amount) {
        events.push_back("Quest " + std::to_string(static_cast<int>(type)) + " " +
                         std::to_string(amount));
    }
    void BossDead() { events.push_back("BossDead"); }
    void BossHit(int damage) { events.push_back("BossHit " + std::to_string(damage)); }
};

// A scene built in code: a run controller (not started), the squad controller with a leader
// and no follower stock, and helpers that make followers, enemies and bosses. Bullets are the
// recording probes of the core tests.
class UnitScene : public testing::Test {
protected:
    // Chooses the flags and the tag that MakeUnit gives a unit.
    enum class Kind { Leader, Follower, Enemy, Boss };

    void SetUp() override {
        // The backend comes first, ahead of the manager and the scene objects. The recorded calls
        // are cleared next, so that entries from an earlier test are not counted in this one.
        engine::Backend::SetCurrent(&backend);
        InitCalls().clear();
        gm = &GameManager::Instance();
        gm->SetEnabled(false);  // no panels, ads or pools: only its run state and numbers
        runtime.CreateGameObject("PoolManager").AddComponent<PoolManager>();
        log = runtime.CreateGameObject("UnitEventLog").AddComponent<UnitEventLog>();

        engine::GameObject& squadObject = runtime.CreateGameObject("Squad");
        // Kept inactive while it is wired, so the controller goes live with its leader already
        // assigned.
        squadObject.SetActive(false);
        squad = squadObject.AddComponent<PlayerController>();
        leader = &MakeUnit("Leader", Kind::Leader, &squadObject.transform());
        squad->characterState = leader;
        squadObject.SetActive(true);
        // The controller gets its first frame before the values below are written, so its own
        // start-up cannot overwrite them. The count of 10 is a bare number with no follower units
        // behind it, and a zero shield time lets hits count from the first frame.
        Frames(1);
        squad->SetPlayerTeamHp(10);
        squad->invincibleTime = 0.f;
        gm->GameState = GameState::gameRunning;
    }

    void TearDown() override {
        ResetProgress();
        // The backend is a member of this fixture, so the global pointer must not outlive it.
        engine::Backend::SetCurrent(nullptr);
    }

    static void ResetProgress() {
        GameData::WpDmg = 0;
        GameData::PowerLv = 0;
        GameData::SpeedLv = 0;
        GameData::PlayerLevel = 0;
    }

    // A unit with a body, a model (real soldier controller, CharacterAnimEvent, hand with the
    // default muzzle "ShootPoint" at (0, 0.5, 0.3)) and the flags of its kind. withWeapons adds
    // the hand's own gun "Gun" and the weapon models "weapon01_1".."weapon06_1", each with its
    // muzzle "ShootPoint_1".."ShootPoint_4" at (0, 0.5, 0.4 + 0.1 k).
    CharacterState& MakeUnit(const std::string& name, Kind kind,
                             engine::Transform* parent = nullptr, bool withWeapons = false) {
        engine::GameObject& root = runtime.CreateGameObject(name, parent);
        // As with the squad, the unit is activated only after its model, renderer, flags and tag
        // are set, so start-up code sees a finished unit.
        root.SetActive(false);
        engine::GameObject& model = runtime.CreateGameObject("Model", &root.transform());
        engine::Animator* const animator = model.AddComponent<engine::Animator>();
        // Units borrow the fixture's one controller and do not own it.
        animator->controller = controller.get();
        model.AddComponent<CharacterAnimEvent>();
        engine::GameObject& hand = runtime.CreateGameObject("Hand", &model.transform());
        hand.transform().SetLocalPosition({0.f, 0.5f, 0.f});
        runtime.CreateGameObject("ShootPoint", &hand.transform())
            .transform()
            .SetLocalPosition({0.f, 0.f, 0.3f});
        if (withWeapons) {
            runtime.CreateGameObject("Gun", &hand.transform());
            // The model names skip numbers while the muzzles count straight through, so the two do
            // not match: k = 2 gives "weapon03_1" with "ShootPoint_2" at a local z of 0.4 + 0.2 =
            // 0.6.
            const char* const models[] = {"weapon01_1", "weapon03_1", "weapon05_1", "weapon06_1"};
            for (int k = 1; k <= 4; ++k) {
                engine::GameObject& weapon =
                    runtime.CreateGameObject(models[k - 1], &hand.transform());
                runtime.CreateGameObject("ShootPoint_" + std::to_string(k), &weapon.transform())
                    .transform()
                    .SetLocalPosition({0.f, 0.f, 0.4f + 0.1f * static_cast<float>(k)});
            }
        }
        engine::GameObject& body = runtime.CreateGameObject("Body", &root.transform());
        engine::MeshRenderer* const renderer = body.AddComponent<engine::MeshRenderer>();
        renderer->color = kBodyColor;

        CharacterState* const unit = root.AddComponent<CharacterState>();
        unit->bodyColor = renderer;
        // A leader is both team member and player, a follower only a team member. Enemy and boss
        // share the "Enemy" tag and differ only in the boss flag.
        unit->isPlayerTeam = kind == Kind::Leader || kind == Kind::Follower;
        unit->isPlayer = kind == Kind::Leader;
        unit->isBoss = kind == Kind::Boss;
        root.SetTag(kind == Kind::Leader ? "Player" : kind == Kind::Follower ? "Soldier" : "Enemy");
        root.SetActive(true);
        return *unit;
    }

    // A registered enemy (or boss) with the given hit points.
    template <class Unit = CharacterState>
    Unit& MakeEnemy(const std::string& name, int hp, bool boss = false) {
        // A leaner unit than MakeUnit builds: a body for the colour but no model, animator or
        // hand. The template parameter lets a test pass its own unit class, which needs the same
        // body, boss and data members.
        engine::GameObject& root = runtime.CreateGameObject(name);
        root.SetActive(false);
        engine::GameObject& body = runtime.CreateGameObject("Body", &root.transform());
        engine::MeshRenderer* const renderer = body.AddComponent<engine::MeshRenderer>();
        renderer->color = kBodyColor;
        Unit* const unit = root.AddComponent<Unit>();
        unit->bodyColor = renderer;
        unit->isBoss = boss;
        root.SetTag("Enemy");
        root.SetActive(true);
        // Hit points are changed after activation and before registration, so the enemy manager
        // receives a unit that already has them.
        unit->characterData.ChangeHp(hp);
        EnemyManager::Instance().AddEnemy(unit);
        return *unit;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(engine::HeadlessBackend::kFrameDelta);
        }
    }
    // Adding 0.5 rounds to the nearest frame at 60 per second. Without it a product that lands
    // just under a whole number, such as 17.999 for 18, would lose a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    static bool InState(const CharacterState& unit, std::string_view state) {
        // A unit without an animator is in no state, so the answer is false rather than a null
        // access.
        return unit.anim && unit.anim->GetCurrentAnimatorStateInfo().IsName(state);
    }

    static constexpr engine::Color kBodyColor{0.2f, 0.4f, 0.9f, 1.f};

    // Declaration order matters, because members are destroyed in reverse: the runtime and its
    // objects go first, while the controller, content and backend they use still exist. The raw
    // pointers below own nothing.
    engine::HeadlessBackend backend;
    FixtureContent content{"content"};
    std::unique_ptr<engine::AnimatorController> controller = LoadSoldierController();
    engine::Runtime runtime;
    GameManager* gm = nullptr;
    UnitEventLog* log = nullptr;
    PlayerController* squad = nullptr;
    CharacterState* leader = nullptr;
};

}  // namespace game::test
