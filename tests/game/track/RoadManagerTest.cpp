/*
 * Checks how the road is built, scrolled and cleared from run to run. A test picks the run through
 * shared state, GameData::Level and the manager's isInfinity, and calls StartGame, which chooses
 * the layout and its ending from them, so both have to be set first. It then sets GameState or
 * calls HandleBossTime or HandleObsTime, and steps frames to see what the road does. Expected
 * distances rest on the fixture's run speed of 10 units a second.
 */
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/combat/EnemyManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/flow/GameTable.h"
#include "game/squad/CharacterState.h"
#include "game/track/RoadManager.h"
#include "game/track/RoadSearch.h"
#include "support/TempDir.h"
#include "tests/game/track/RoadTestSupport.h"

namespace game::test {
namespace road_manager_test {

class RoadManagerTest : public RoadTest {
protected:
    RoadManager& Road() { return RoadManager::Instance(); }
    // Tests the reference before using it, so a missing layout shows up as a failed name
    // comparison and not as a null access.
    std::string PlacedLayout() { return Road().levelRoad ? Road().levelRoad->name() : ""; }
};

// An odd level ends in obstacles: obsGroup is switched on, bossGroup off, and no boss is created.
// The layout has to be a child of the road, because scrolling moves only the road's own transform.
TEST_F(RoadManagerTest, OddLevelPlacesItsLayoutWithTheObstacleEnding) {
    GameData::Level = 3;
    Road().StartGame();
    EXPECT_EQ(PlacedLayout(), "LevelRoad3");
    ASSERT_TRUE(Road().bossGroup);
    ASSERT_TRUE(Road().obsGroup);
    EXPECT_FALSE(Road().bossGroup->activeSelf());
    EXPECT_TRUE(Road().obsGroup->activeSelf());
    EXPECT_TRUE(Road().bossCloneList.empty());
    EXPECT_EQ(Road().levelRoad->transform().parent(), &Road().transform());
}

// Level 13 has no layout in the fixtures, so StartGame draws one of LevelRoad1 to LevelRoad8. The
// ending still follows the level asked for: 13 is odd, so the obstacle group stands even when an
// even-numbered layout was drawn.
TEST_F(RoadManagerTest, LevelWithoutLayoutTakesOneOfTheFirstEight) {
    const std::set<std::string> fallbacks = {"LevelRoad1", "LevelRoad2", "LevelRoad3",
                                             "LevelRoad4", "LevelRoad5", "LevelRoad6",
                                             "LevelRoad7", "LevelRoad8"};
    std::set<std::string> seen;
    GameData::Level = 13;
    for (int run = 0; run < 40; ++run) {
        Road().StartGame();
        // Gives the layout replaced by this StartGame a frame to be destroyed before the next run.
        Frames(1);
        const std::string placed = PlacedLayout();
        EXPECT_TRUE(fallbacks.contains(placed)) << placed;
        seen.insert(placed);
        EXPECT_TRUE(Road().obsGroup->activeSelf());
        EXPECT_FALSE(Road().bossGroup->activeSelf());
    }
    EXPECT_GT(seen.size(), 4u);  // drawn, not fixed
}

// The layout file is overwritten with broken JSON between PreloadLayout and StartGame, so the run
// can only succeed from what was already loaded. The fixtures are copied to a temporary directory
// first, which keeps the originals intact.
TEST_F(RoadManagerTest, APreloadedLayoutIsPlacedWithoutReadingItsFileAgain) {
    struct Case {
        bool infinity;
        const char* layout;
    };
    for (const Case& c : {Case{false, "LevelRoad3"}, Case{true, "LevelRoadInfinity"}}) {
        SCOPED_TRACE(c.layout);
        const test_support::TempDir dir;
        std::filesystem::copy(FixtureContent(), dir.path(),
                              std::filesystem::copy_options::recursive);
        engine::Resources::SetContentRoot(dir.path());
        GameData::Level = 3;
        RoadManager::PreloadLayout();
        std::ofstream(dir.path() / "levels" / (std::string(c.layout) + ".json"), std::ios::trunc)
            << "{ not json";
        // Set only after the preload, which therefore ran as a normal level 3 in both cases. The
        // second case passes only if PreloadLayout loads the endless layout as well as the level's
        // own.
        manager->isInfinity = c.infinity;
        Road().StartGame();
        EXPECT_EQ(PlacedLayout(), c.layout);
        // Has to happen before the loop body ends, as the temporary directory goes away with it.
        engine::Resources::SetContentRoot(FixtureContent());
    }
}

// Compares the number drawn after a preload with the first number of the same seed. They match
// only if PreloadLayout took nothing from the generator, so the layout drawn later by StartGame is
// not shifted by it.
TEST_F(RoadManagerTest, PreloadingALevelWithoutALayoutOfItsOwnDrawsNothing) {
    GameData::Level = 13;
    engine::Random::InitState(5);
    RoadManager::PreloadLayout();
    const int afterPreload = engine::Random::Range(0, 1'000'000);
    engine::Random::InitState(5);
    EXPECT_EQ(afterPreload, engine::Random::Range(0, 1'000'000));
}

// Levels above 40 cycle through rows 31 to 40, that is 31 + (level - 41) % 10. For 1234 this gives
// 1193 % 10 = 3 and row 34. The cycle length is even, so an odd level stays odd and keeps its
// obstacle ending.
TEST_F(RoadManagerTest, LevelsPastTheTableReplayItsLastTenRowsWithTheirEnding) {
    struct Case {
        int level;
        int played;
    };
    // The table has rows 1..40 and the endless row 999.
    const Case cases[] = {{1, 1},   {40, 40}, {41, 31},   {42, 32},
                          {50, 40}, {51, 31}, {1234, 34}, {998, 38}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameTable::PlayedLevel(c.level), c.played) << c.level;
        EXPECT_EQ(c.played % 2, c.level % 2) << c.level;  // the boss or the finale stays
        ASSERT_NE(GameTable::LevelRow(c.level), nullptr) << c.level;
    }
}

TEST_F(RoadManagerTest, EvenLevelStandsOneEndBossAboveBossMid) {
    GameData::Level = 4;
    // A leftover count, to show that StartGame brings it to the one boss it places.
    GameData::BossNum = 2;
    Road().StartGame();
    EXPECT_TRUE(Road().bossGroup->activeSelf());
    EXPECT_FALSE(Road().obsGroup->activeSelf());
    ASSERT_EQ(Road().bossCloneList.size(), 1u);
    EXPECT_EQ(GameData::BossNum, 1);
    engine::GameObject* const boss = Road().bossCloneList.front().Get();
    ASSERT_NE(boss, nullptr);
    const glm::vec3 expected = Road().bossMid->position() + glm::vec3(0.f, 1.f, 0.f);
    EXPECT_LT(glm::distance(boss->transform().position(), expected), 1e-4f);
    EXPECT_EQ(boss->transform().parent(), &Road().transform());
    const CharacterState* const unit = boss->GetComponent<CharacterState>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->characterData.CurHp(), 100);
    EXPECT_EQ(EnemyManager::Instance().GetActiveBossNum(), 1);
    // It faces the squad: its forward points down the road.
    EXPECT_LT(boss->transform().forward().z, -0.99f);
}

// The road runs towards negative z, so the distance is the old z minus the new one. One second at
// speed 10 gives 10 units; the tolerance of 0.25 allows for about one frame of movement, 10 / 60 =
// 0.17. The cases follow each other on one road, which is why only differences are compared.
TEST_F(RoadManagerTest, ScrollsOnlyWhileRunningOrInObstacleTime) {
    struct Case {
        GameState state;
        bool moves;
    };
    const Case cases[] = {
        {GameState::gameReady, false},    {GameState::gameRunning, true},
        {GameState::gameBossTime, false}, {GameState::gameObsTime, true},
        {GameState::gameWin, false},      {GameState::gameOver, false},
    };
    GameData::Level = 3;
    Road().StartGame();
    for (const Case& c : cases) {
        manager->GameState = c.state;
        const float before = Road().transform().position().z;
        Seconds(1.0);
        const float moved = before - Road().transform().position().z;
        EXPECT_NEAR(moved, c.moves ? 10.f : 0.f, 0.25f) << static_cast<int>(c.state);
        EXPECT_NEAR(Road().transform().position().x, 0.f, 1e-5f);
    }
}

// Uses a state in which the road would otherwise move, so the standstill can only come from isEnd.
TEST_F(RoadManagerTest, EndOfRoadStopsScrolling) {
    GameData::Level = 3;
    Road().StartGame();
    manager->GameState = GameState::gameObsTime;
    Road().isEnd = true;
    const float before = Road().transform().position().z;
    Seconds(1.0);
    EXPECT_FLOAT_EQ(Road().transform().position().z, before);
}

TEST_F(RoadManagerTest, NextRunStartsFromAFreshRoad) {
    GameData::Level = 4;
    Road().StartGame();
    manager->GameState = GameState::gameRunning;
    Seconds(2.0);
    engine::Ref<engine::GameObject> firstLayout = Road().levelRoad;
    // Parented to the road but not part of the layout, as things dropped during a run are.
    // Clearing the layout alone would leave it behind.
    engine::Ref<engine::GameObject> droppedWeapon =
        &runtime.CreateGameObject("3", &Road().transform());
    Road().firstAddDoor = true;
    Road().StartGame();
    // Read before any frame runs, because the state is still gameRunning unless StartGame changed
    // it, and a single frame of scrolling would exceed the tolerance.
    EXPECT_NEAR(Road().transform().position().z, 0.f, 1e-5f);
    Frames(1);
    EXPECT_FALSE(firstLayout);
    EXPECT_FALSE(droppedWeapon);
    int standingBosses = 0;
    for (const engine::Transform* child : Road().transform().children()) {
        // Inactive children are skipped, so a boss of the last run that is switched off but still
        // attached does not count as standing.
        if (child->gameObject().activeSelf() &&
            child->gameObject().GetComponent<CharacterState>()) {
            ++standingBosses;
        }
    }
    EXPECT_EQ(standingBosses, 1);
    EXPECT_EQ(Road().bossCloneList.size(), 1u);
    EXPECT_FALSE(Road().isEnd || Road().bossTime || Road().firstAddDoor);
}

// GameReset clears the road without starting a new run: the layout, the boss list and the three
// references into the layout are dropped, and whatever is still attached to the road must be
// inactive.
TEST_F(RoadManagerTest, SceneResetTakesTheLastRunsRoadAway) {
    GameData::Level = 4;
    Road().StartGame();
    manager->GameState = GameState::gameRunning;
    Seconds(1.0);
    Messenger::Broadcast(GameDefine::Listener::GameReset);
    Frames(1);
    EXPECT_FALSE(Road().levelRoad);
    EXPECT_TRUE(Road().bossCloneList.empty());
    EXPECT_FALSE(Road().bossGroup || Road().obsGroup || Road().bossMid);
    for (const engine::Transform* child : Road().transform().children()) {
        EXPECT_FALSE(child->gameObject().activeSelf()) << child->gameObject().name();
    }
}

// Records the two finale messages in the order they arrive. It listens from Awake until OnDestroy,
// where the same pair is removed so that no broadcast reaches a destroyed component.
class FinaleLog : public engine::Component {
public:
    std::vector<std::string> events;
    void Awake() override {
        Messenger::AddListener(GameDefine::Listener::BossHpRefresh, this, &FinaleLog::HpRefresh);
        Messenger::AddListener(GameDefine::Listener::BossTimeEnd, this, &FinaleLog::TimeEnd);
    }
    void OnDestroy() override {
        Messenger::RemoveListener(GameDefine::Listener::BossHpRefresh, this, &FinaleLog::HpRefresh);
        Messenger::RemoveListener(GameDefine::Listener::BossTimeEnd, this, &FinaleLog::TimeEnd);
    }

private:
    void HpRefresh() { events.push_back("BossHpRefresh"); }
    void TimeEnd() { events.push_back("BossTimeEnd"); }
};

// The state changes within the HandleBossTime call, but the fight's messages come only after a
// delay of between 2.2 and 2.4 seconds. BossHpRefresh has to come before BossTimeEnd, and the road
// stays where it stopped throughout.
TEST_F(RoadManagerTest, BossTimeStopsTheRoadAndStartsTheFightAfterTheSquadLinesUp) {
    GameData::Level = 4;
    Road().StartGame();
    manager->GameState = GameState::gameRunning;
    FinaleLog* const log = runtime.CreateGameObject("FinaleLog").AddComponent<FinaleLog>();
    Road().HandleBossTime();
    EXPECT_EQ(manager->GameState, GameState::gameBossTime);
    EXPECT_TRUE(Road().bossTime);
    const float z = Road().transform().position().z;
    Seconds(2.2);
    EXPECT_TRUE(log->events.empty());
    Seconds(0.2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"BossHpRefresh", "BossTimeEnd"}));
    EXPECT_EQ(manager->GameState, GameState::gameBossTime);
    EXPECT_FLOAT_EQ(Road().transform().position().z, z);
}

TEST_F(RoadManagerTest, ObstacleTimeKeepsTheRoadMoving) {
    GameData::Level = 3;
    Road().StartGame();
    manager->GameState = GameState::gameRunning;
    Road().HandleObsTime();
    EXPECT_EQ(manager->GameState, GameState::gameObsTime);
    const float z = Road().transform().position().z;
    Seconds(1.0);
    EXPECT_NEAR(z - Road().transform().position().z, 10.f, 0.25f);
}

// Level 4 would normally get an end boss, so the empty boss list shows that isInfinity takes
// precedence over the even level. InfinityLevel starts at 0 here, since the fixture's value of 1
// would hide the increase.
TEST_F(RoadManagerTest, InfinityRunPlacesTheEndlessRoadWithoutAnEndBoss) {
    GameData::Level = 4;
    GameData::InfinityLevel = 0;
    manager->isInfinity = true;
    Road().StartGame();
    EXPECT_EQ(PlacedLayout(), "LevelRoadInfinity");
    EXPECT_TRUE(Road().bossCloneList.empty());
    EXPECT_EQ(GameData::InfinityLevel, 1);
}

}  // namespace road_manager_test
}  // namespace game::test
