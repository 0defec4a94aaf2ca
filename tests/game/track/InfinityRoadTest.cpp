#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/track/InfinityRoadHost.h"
#include "game/track/RoadCtrl.h"
#include "game/track/RoadManager.h"
#include "tests/game/track/RoadTestSupport.h"

namespace game::test {
namespace {

class InfinityRoadTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        manager->isInfinity = true;
        GameData::InfinityLevel = 1;
        RoadManager::Instance().StartGame();
        Frames(1);
        ASSERT_TRUE(RoadManager::Instance().levelRoad);
        host = RoadManager::Instance().levelRoad->GetComponent<InfinityRoadHost>();
        ASSERT_NE(host, nullptr);
        ASSERT_EQ(host->segments.size(), 3u);
    }

    RoadCtrl& Segment(std::size_t i) { return *host->segments[i]; }

    InfinityRoadHost* host = nullptr;
};

TEST_F(InfinityRoadTest, RunUpStaysEmptyAndTheFurtherSegmentsShowTheFirstSections) {
    EXPECT_TRUE(Segment(0).doorCloneList.empty());
    EXPECT_EQ(Segment(0).curlevelSection, nullptr);
    for (std::size_t i = 1; i < 3; ++i) {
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
        EXPECT_GE(front, 45.f) << second;
    }
    // 900 units of road are 30 segments: the run has moved through the infinity levels and met
    // bosses on the way.
    EXPECT_GE(GameData::InfinitySectionAddNum, 30);
    EXPECT_GT(GameData::InfinityLevel, 1);
}

}  // namespace
}  // namespace game::test
