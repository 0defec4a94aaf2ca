/*
 * Steps a MonsterGenerator through simulated time and checks the waves it spawns: when they come,
 * where they stand and what ends them. Each test builds its generator through MakeGenerator, which
 * leaves generation already started, then advances frames and reads the generator's public state.
 * With enemy row 1 a wave adds five enemies to bossTimeEnemyAis and raises _spawnCount, up to
 * three waves. The game state on the shared manager decides whether the spawn clock runs.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/MonsterGenerator.h"
#include "tests/game/core/LogCapture.h"
#include "tests/game/track/RoadTestSupport.h"

namespace game::test {
namespace monster_generator_test {

class MonsterGeneratorTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        monster = &MakePrefab({{"name", "Monster"}}, "Test/Monster");
    }

    // Uses the monster field as it stands at the call, so a test that wants no template has to
    // clear it first. The box is centred on z 20: an area of {6, 1, 10} covers x from -3 to 3 and
    // z from 15 to 25.
    MonsterGenerator& MakeGenerator(const glm::vec3& areaSize) {
        engine::GameObject& area = runtime.CreateGameObject("SpawnArea");
        area.transform().SetPosition({0.f, 0.f, 20.f});
        auto* box = area.AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = areaSize;
        auto* generator = area.AddComponent<MonsterGenerator>();
        generator->monster = monster;
        generator->spawnTime = 1.f;
        generator->spawnSpeed = 1.f;
        generator->spawnHeight = 0.f;
        Frames(1);
        manager->GameState = GameState::gameRunning;
        generator->SetDataAndGen(tables.monster_tableObj.GetEnemy(1));
        return *generator;
    }

    const engine::Prefab* monster = nullptr;
};

TEST_F(MonsterGeneratorTest, ThreeWavesOfFiveAtSpacedPointsThenNoMore) {
    MonsterGenerator& generator = MakeGenerator({6.f, 1.f, 10.f});
    Frames(1);
    EXPECT_EQ(generator._spawnCount, 1);
    EXPECT_EQ(generator.bossTimeEnemyAis.size(), 5u);
    // spawnTime is 1 s, so 1.05 s reaches just past one interval and brings exactly one more wave.
    Seconds(1.05);
    EXPECT_EQ(generator._spawnCount, 2);
    EXPECT_EQ(generator.spawnPoints.size(), 10u);
    for (std::size_t i = 0; i < generator.spawnPoints.size(); ++i) {
        const glm::vec3& p = generator.spawnPoints[i];
        EXPECT_TRUE(p.x >= -3.f && p.x <= 3.f && p.z >= 15.f && p.z <= 25.f);
        // Compares each point with the earlier ones, so every pair is measured once, across both
        // waves.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_GE(glm::distance(p, generator.spawnPoints[j]), generator.minDistance);
        }
    }
    Seconds(1.05);
    EXPECT_EQ(generator._spawnCount, 3);
    EXPECT_EQ(generator.spawnPoints.size(), 5u);  // emptied before the third wave
    // Time enough for five more waves at this interval, so an unchanged count shows the limit of
    // three.
    Seconds(5.0);
    EXPECT_EQ(generator._spawnCount, 3);
    ASSERT_EQ(generator.bossTimeEnemyAis.size(), 15u);
    for (const auto& enemy : generator.bossTimeEnemyAis) {
        ASSERT_TRUE(enemy);
        EXPECT_FLOAT_EQ(enemy->transform().position().y, 0.f);
        EXPECT_LT(enemy->transform().forward().z, -0.99f);  // facing the squad
    }
}

TEST_F(MonsterGeneratorTest, PausesOutsideTheRunAndResumesWhereItWas) {
    MonsterGenerator& generator = MakeGenerator({6.f, 1.f, 10.f});
    Frames(1);
    // Half the interval is used up before the pauses. The four paused seconds must not count: 0.5
    // + 0.4 stays below 1 s, and a further 0.2 crosses it.
    Seconds(0.5);
    for (const GameState paused : {GameState::gameBossTime, GameState::gameObsTime,
                                   GameState::gameReady, GameState::gameOver}) {
        manager->GameState = paused;
        Seconds(1.0);
    }
    EXPECT_EQ(generator._spawnCount, 1);
    manager->GameState = GameState::gameRunning;
    Seconds(0.4);
    EXPECT_EQ(generator._spawnCount, 1);
    Seconds(0.2);
    EXPECT_EQ(generator._spawnCount, 2);
}

TEST_F(MonsterGeneratorTest, AreaTooSmallForTheSpacingStillFillsEachWaveAndWarnsOnce) {
    LogCapture log;
    // The floor's diagonal is only about 0.28 units, too short to keep five points minDistance
    // apart.
    MonsterGenerator& generator = MakeGenerator({0.2f, 1.f, 0.2f});
    Frames(1);
    EXPECT_EQ(generator.bossTimeEnemyAis.size(), 5u);
    Seconds(1.05);
    EXPECT_EQ(generator.bossTimeEnemyAis.size(), 10u);
    const auto lines = log.lines();
    const auto warnings = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("warning: MonsterGenerator");
    });
    EXPECT_EQ(warnings, 2);  // one per wave
}

TEST_F(MonsterGeneratorTest, ResetForgetsEverythingAndStopsSpawning) {
    MonsterGenerator& generator = MakeGenerator({6.f, 1.f, 10.f});
    Frames(1);
    generator.ResetData();
    EXPECT_TRUE(generator.spawnPoints.empty());
    EXPECT_FALSE(generator.StartGen);
    EXPECT_EQ(generator.enemyData, nullptr);
    EXPECT_EQ(generator._spawnCount, 0);
    Seconds(3.0);
    // The five enemies of the first wave stay listed after the reset; three more seconds add none.
    EXPECT_EQ(generator.bossTimeEnemyAis.size(), 5u);
}

TEST_F(MonsterGeneratorTest, WithoutATemplateSpawningStopsWithOneError) {
    LogCapture log;
    // Cleared before MakeGenerator, which copies this pointer into the generator.
    monster = nullptr;
    MonsterGenerator& generator = MakeGenerator({6.f, 1.f, 10.f});
    Seconds(3.0);
    EXPECT_FALSE(generator.StartGen);
    EXPECT_TRUE(generator.bossTimeEnemyAis.empty());
    const auto lines = log.lines();
    // A count of one over three seconds shows that the failed spawn is not retried at each
    // interval.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("error: MonsterGenerator");
                            }),
              1);
}

}  // namespace monster_generator_test
}  // namespace game::test
