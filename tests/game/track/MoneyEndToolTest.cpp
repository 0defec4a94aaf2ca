/*
 * Checks the wall that a bullet hits at the end of a run: the hit ends the road at once, while the
 * gold and the win follow seconds later. Tests place a wall, run a frame so that it starts, and
 * call its handlers directly.
 */
#include "game/track/MoneyEndTool.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/data/GameData.h"
#include "game/track/ObsTool.h"
#include "game/track/TrackPieceFixture.h"

namespace game::test {
namespace money_end_tool_test {

class MoneyEndToolTest : public TrackPieceTest {};

TEST_F(MoneyEndToolTest, SeveralBulletsAtOncePayThreeHundredAndWinOnce) {
    GameData::TotalDmg = 1;
    manager->GameState = GameState::gameObsTime;
    engine::GameObject& wall = Place("Track/MoneyWall", {0.f, 0.f, 30.f});
    Frames(1);
    MoneyEndTool& money = *wall.GetComponent<MoneyEndTool>();
    const int gold = GameData::Gold();
    // Each bullet reaches both components on the wall with no frame in between. All three must be
    // put away, but only the first may start the reward.
    for (int i = 0; i < 3; ++i) {
        engine::Collider& bullet = Bullet();
        money.OnTriggerEnter(bullet);
        wall.GetComponent<ObsTool>()->OnTriggerEnter(bullet);
        EXPECT_FALSE(bullet.transform().parent()->gameObject().activeSelf());
    }
    EXPECT_TRUE(money.m_isHit);
    EXPECT_TRUE(RoadManager::Instance().isEnd);
    EXPECT_TRUE(money.ps->isPlaying());
    Seconds(3.3);
    EXPECT_TRUE(wall.activeSelf());
    EXPECT_EQ(GameData::Gold(), gold);
    EXPECT_NE(manager->GameState, GameState::gameWin);
    Seconds(6.0);
    EXPECT_FALSE(wall.activeSelf());
    // The gain is 300 and not 900, which three separate rewards would have paid.
    EXPECT_EQ(GameData::Gold(), gold + 300);
    EXPECT_EQ(manager->GameState, GameState::gameWin);
}

TEST_F(MoneyEndToolTest, ReenabledWallCanBeHitAgain) {
    engine::GameObject& wall = Place("Track/MoneyWall", {0.f, 0.f, 30.f});
    Frames(1);
    MoneyEndTool& money = *wall.GetComponent<MoneyEndTool>();
    money.OnHit();
    EXPECT_TRUE(money.m_isHit);
    wall.SetActive(false);
    // Enabling the wall again clears the hit flag, so a reused wall can pay once more.
    wall.SetActive(true);
    EXPECT_FALSE(money.m_isHit);
}

TEST_F(MoneyEndToolTest, OtherContactsLeaveTheWallWaiting) {
    engine::GameObject& wall = Place("Track/MoneyWall", {0.f, 0.f, 30.f});
    Frames(1);
    MoneyEndTool& money = *wall.GetComponent<MoneyEndTool>();
    leaderProbe->gameObject().SetTag("Soldier");
    money.OnTriggerEnter(*leaderProbe);
    EXPECT_FALSE(money.m_isHit);
    EXPECT_FALSE(RoadManager::Instance().isEnd);
}

}  // namespace money_end_tool_test
}  // namespace game::test
