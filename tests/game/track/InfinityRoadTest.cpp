/*
 * Runs the endless road over simulated time and checks how its three segments are reused. The road
 * moves toward the squad at 10 units a second, each segment is 30 units long, and one that falls
 * far enough behind goes to the front with the next section. Progress is kept in shared GameData
 * counters, which the tests read and in one case set in advance.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/track/InfinityRoadHost.h"
#include "game/track/RoadCtrl.h"
#include "game/track/RoadManager.h"
#include "tests/game/track/RoadTestSupport.h"

namespace game::test {
namespace infinity_road_test {

class InfinityRoadTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // Mode and level are chosen before StartGame, which builds the road from them.
        manager->isInfinity = true;
        GameData::InfinityLevel = 1;
        RoadManager::Instance().StartGame();
        Frames(1);
        ASSERT_TRUE(RoadManager::Instance().levelRoad);
        host = RoadManager::Instance().levelRoad->GetComponent<InfinityRoadHost>();
        ASSERT_NE(host, nullptr);
        // Segment() indexes without a check and the tests use 0 to 2, so a different count must
        // stop the test here.
        ASSERT_EQ(host->segments.size(), 3u);
    }

    RoadCtrl& Segment(std::size_t i) { return *host->segments[i]; }

    InfinityRoadHost* host = nullptr;
};

TEST_F(InfinityRoadTest, RunUpStaysEmptyAndTheFurtherSegmentsShowTheFirstSections) {
    EXPECT_TRUE(Segment(0).doorCloneList.empty());
    EXPECT_EQ(Segment(0).curlevelSection, nullptr);
    for (std::size_t i = 1; i < 3; ++i) {
        // The first segment is the empty run-up, so segment 1 shows section 0 and segment 2 shows
        // section 1, which is also where the shared counter stands.
        EXPECT_EQ(Segment(i).curLevelSubIndex, static_cast<int>(i) - 1);
        EXPECT_FALSE(Segment(i).doorCloneList.empty()) << i;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Segment(i).transform().localPosition().z, 30.f * static_cast<float>(i));
    }
    EXPECT_EQ(GameData::LevelSubIndex, 1);
}

TEST_F(InfinityRoadTest, SegmentBehindTheSquadMovesToTheFrontWithTheNextSection) {
    manager->GameState = GameState::gameRunning;
    Seconds(4.4);  // the first segment's far edge is at -14: still in view
    EXPECT_FLOAT_EQ(Segment(0).transform().localPosition().z, 0.f);
    // After 4.7 seconds the far edge is at 30 - 47 = -17 and the segment has moved. Segment 2
    // holds local z 60, so the free place in front is 90.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(Segment(0).transform().localPosition().z, 90.f);
    EXPECT_EQ(Segment(0).curLevelSubIndex, 2);
    EXPECT_FLOAT_EQ(Segment(1).transform().localPosition().z, 30.f);
}

TEST_F(InfinityRoadTest, RoadNeverEnds) {
    manager->GameState = GameState::gameRunning;
    for (int second = 0; second < 90; ++second) {
        Seconds(1.0);
        ASSERT_FALSE(RoadManager::Instance().isEnd) << second;
        float front = -1000.f;
        for (std::size_t i = 0; i < 3; ++i) {
            const float z = Segment(i).transform().position().z;
            EXPECT_GT(z + 30.f, -15.5f) << "segment " << i << " left behind at " << second;
            front = std::max(front, z + 30.f);
        }
        // Three segments span 90 units. When the rear one's far edge is near -15, its near edge is
        // at -45 and the front of the road at about 45, the least that may lie ahead.
        EXPECT_GE(front, 45.f) << second;
    }
    // 900 units of road are 30 segments: the run has moved through the infinity levels and met
    // bosses on the way.
    EXPECT_GE(GameData::InfinitySectionAddNum, 30);
    EXPECT_GT(GameData::InfinityLevel, 1);
}

TEST_F(InfinityRoadTest, RoadGoesOnAfterTheInfinityBossFalls) {
    // The first recycled segment comes to the front as the tenth section: a boss section.
    GameData::InfinitySectionAddNum = 9;
    manager->GameState = GameState::gameRunning;
    Seconds(4.7);
    RoadCtrl& bossSegment = Segment(0);
    ASSERT_TRUE(bossSegment.BossTimeObj->activeSelf());
    ASSERT_EQ(bossSegment.enemyCloneList.size(), 1u);

    RoadManager::Instance().HandleBossTime();
    const float stoppedAt = RoadManager::Instance().transform().position().z;
    Seconds(3.0);
    // Three seconds at normal speed would move the road 30 units, so an unchanged position shows
    // that it really stands still.
    EXPECT_FLOAT_EQ(RoadManager::Instance().transform().position().z, stoppedAt);
    manager->GameWinHandle();  // the last boss fell
    // The checks at 6.6 and 6.8 seconds enclose the moment when the win state ends and the run
    // goes on.
    Seconds(6.6);
    EXPECT_EQ(manager->GameState, GameState::gameWin);
    Seconds(0.2);
    EXPECT_EQ(manager->GameState, GameState::gameRunning);
    EXPECT_FALSE(RoadManager::Instance().bossTime);
    EXPECT_FALSE(bossSegment.BossTimeObj->activeSelf());
    EXPECT_FALSE(bossSegment.BossRoad->activeSelf());
    const float resumedAt = RoadManager::Instance().transform().position().z;
    Seconds(1.0);
    // One second at 10 units a second, with a quarter of a unit allowed for frame steps.
    EXPECT_NEAR(resumedAt - RoadManager::Instance().transform().position().z, 10.f, 0.25f);
}

}  // namespace infinity_road_test
}  // namespace game::test
