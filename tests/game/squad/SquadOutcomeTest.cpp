/*
 * Checks how a run ends and how the squad rearranges itself for the boss and the finale. Members
 * are lost either through reports to the squad controller or by killing a unit, and the manager's
 * state, the member count and the top panel are read afterwards. The game state has to be set
 * before the losses, because the same last loss means defeat while running or in boss time but
 * victory in obs time. The later tests let the sorting moves play out before comparing positions.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace squad_outcome_test {

bool IsTop(UIPanelType type) {
    // The null test matters: with no panel open and the asked one not created, two null pointers
    // would otherwise compare equal and count as a match.
    const BasePanel* top = UIPanelManager::GetTopPanel();
    return top && top == UIPanelManager::GetPanelNoIns(type);
}

class SquadOutcome : public SquadTest {
protected:
    void LoseMembers(int count) {
        // Losses are reported one at a time, so the count steps down as it would in play and the
        // last report alone brings the end.
        for (int i = 0; i < count; ++i) {
            squad->PlayerHpUpdate(-1, false, false);
        }
    }
};

struct FailCase {
    bool infinity;
    UIPanelType panel;
};

class SquadFailPanel : public SquadOutcome, public testing::WithParamInterface<FailCase> {};

TEST_P(SquadFailPanel, LastMemberLostOpensItTwoSecondsLater) {
    SetState(GameState::gameRunning);
    manager->isInfinity = GetParam().infinity;
    GrowTo(3);
    LoseMembers(3);
    EXPECT_EQ(squad->playerTeamHp(), 0);
    EXPECT_EQ(manager->GameState, GameState::gameOver);
    // The two waits bracket the delay: nothing at 1.9 s, the panel by 2.1 s.
    Seconds(1.9);
    EXPECT_FALSE(IsTop(GetParam().panel));
    Seconds(0.2);
    EXPECT_TRUE(IsTop(GetParam().panel));
}

INSTANTIATE_TEST_SUITE_P(Modes, SquadFailPanel,
                         testing::Values(FailCase{false, UIPanelType::FailPanel},
                                         FailCase{true, UIPanelType::InfinityFailPanel}));

TEST_F(SquadOutcome, BossTimeLossIsAlsoGameOver) {
    SetState(GameState::gameBossTime);
    GrowTo(2);
    LoseMembers(2);
    EXPECT_EQ(manager->GameState, GameState::gameOver);
}

TEST_F(SquadOutcome, MergedSoldierFallingInObsTimeWins) {
    SetState(GameState::gameObsTime);
    GrowTo(5);
    squad->CombineForObsTime();
    ASSERT_EQ(squad->playerTeamHp(), 1);
    LoseMembers(1);
    // In obs time the last loss does not take the count to 0; it stays at 1 and the state goes to
    // a win.
    EXPECT_EQ(squad->playerTeamHp(), 1);
    EXPECT_EQ(manager->GameState, GameState::gameWin);
    // Longer than the two-second delay of the fail panels, so one that was wrongly scheduled would
    // be on top by now.
    Seconds(2.5);
    EXPECT_FALSE(IsTop(UIPanelType::FailPanel));
    EXPECT_FALSE(IsTop(UIPanelType::InfinityFailPanel));
}

TEST_F(SquadOutcome, ALeaderThatFellOnTheWayIsTheMergedSoldierOfTheFinale) {
    SetState(GameState::gameRunning);
    GrowTo(6);
    squad->characterState->Kill(false);
    Seconds(1.6);  // laid down
    ASSERT_TRUE(squad->playerDie());
    ASSERT_EQ(squad->playerTeamHp(), 5);
    SetState(GameState::gameObsTime);
    squad->CombineForObsTime();
    EXPECT_FALSE(squad->playerDie());
    EXPECT_FALSE(squad->characterState->isDie());
    EXPECT_TRUE(squad->playerModel->activeSelf());
    EXPECT_EQ(squad->playerTeamHp(), 1);
    // It can fall, and its fall wins the finale.
    squad->characterState->Kill(false);
    EXPECT_EQ(manager->GameState, GameState::gameWin);
}

TEST_F(SquadOutcome, ReportsAfterTheEndAreIgnored) {
    SetState(GameState::gameRunning);
    LoseMembers(1);
    ASSERT_EQ(manager->GameState, GameState::gameOver);
    // Were this report accepted, the count would read 3 instead of 0.
    squad->PlayerHpUpdate(+3, false, false);
    EXPECT_EQ(squad->playerTeamHp(), 0);
}

TEST_F(SquadOutcome, TheLeaderKilledAsTheLastMemberEndsTheRun) {
    SetState(GameState::gameRunning);
    squad->characterState->Kill(false);
    EXPECT_EQ(squad->playerTeamHp(), 0);
    EXPECT_EQ(manager->GameState, GameState::gameOver);
    EXPECT_TRUE(squad->playerDie());
}

TEST_F(SquadOutcome, AFollowerLostAfterTheLeaderKeepsTheLeaderFallen) {
    SetState(GameState::gameRunning);
    GrowTo(4);
    // The last argument marks the leader as the one lost. The next report passes false and must
    // not clear that mark; the count goes 4, 3, 2.
    squad->PlayerHpUpdate(-1, false, true);
    ASSERT_TRUE(squad->playerDie());
    squad->PlayerHpUpdate(-1, false, false);
    EXPECT_TRUE(squad->playerDie());
    EXPECT_EQ(squad->playerTeamHp(), 2);
}

TEST_F(SquadOutcome, FallenLeaderDriftsBackWithTheRoad) {
    SetState(GameState::gameRunning);
    GrowTo(3);
    // This only marks the leader as fallen and starts the drift; no unit is killed. The starting
    // depth is read afterwards, so the drift is measured from there.
    squad->SetPlayerDie(true);
    const float z = squad->playerModel->transform().position().z;
    Seconds(1.0);
    // fowardSpeed 10 of the play scene, for one second.
    EXPECT_NEAR(squad->playerModel->transform().position().z, z - 10.f, 0.25f);
    // Revival also undoes the drift: the model returns to its local origin under the squad.
    squad->ResurrectionPlayer();
    EXPECT_FALSE(squad->playerDie());
    EXPECT_EQ(squad->playerModel->transform().localPosition(), glm::vec3(0.f));
}

TEST_F(SquadOutcome, BossLineTakesTheFirst32FollowersAndLeavesTheRest) {
    // A squad of 35 is the leader and 34 followers, so with 32 places in the line the followers at
    // index 32 and 33 are left over.
    GrowTo(35);
    SetState(GameState::gameBossTime);
    // Squad and follower group start off centre, so the later check for x = 0 proves that the sort
    // moved both back.
    squad->transform().SetPosition({1.5f, 0.f, 0.f});
    squad->soldierGroup->SetPosition({1.5f, 0.f, 0.f});
    const glm::vec3 slot32 = squad->targetSub[32]->transform().localPosition();
    const glm::vec3 slot33 = squad->targetSub[33]->transform().localPosition();

    squad->BossTimeSort();
    Seconds(1.5);

    EXPECT_NEAR(squad->transform().localPosition().x, 0.f, 1e-4f);
    EXPECT_NEAR(squad->soldierGroup->localPosition().x, 0.f, 1e-4f);
    // Stops the test on a wrong size, since an empty list would let the loop below pass without
    // checking a single follower.
    ASSERT_EQ(GameData::BossTimePos.size(), 32u);
    for (std::size_t i = 0; i < GameData::BossTimePos.size(); ++i) {
        const glm::vec3 at = squad->targetSub[i]->transform().localPosition();
        EXPECT_NEAR(glm::distance(at, GameData::BossTimePos[i]), 0.f, 1e-3f) << "follower " << i;
        // Every soldier of the line stands on the road (6.4 wide), facing the boss.
        EXPECT_LE(std::abs(squad->targetSub[i]->transform().position().x), 3.2f)
            << "follower " << i;
    }
    // Compared exactly, without a tolerance, because the leftover followers must not be moved at
    // all.
    EXPECT_EQ(squad->targetSub[32]->transform().localPosition(), slot32);
    EXPECT_EQ(squad->targetSub[33]->transform().localPosition(), slot33);

    squad->BossTimeEndSort();
    Seconds(2.6);
    for (std::size_t i = 0; i < GameData::Pos.size(); ++i) {
        const glm::vec3 at = squad->targetSub[i]->transform().localPosition();
        EXPECT_NEAR(glm::distance(at, GameData::Pos[i]), 0.f, 1e-3f) << "follower " << i;
    }
}

TEST_F(SquadOutcome, ObsTimeMergesTheSquadIntoOneLargeFastSoldier) {
    GrowTo(8);
    SetState(GameState::gameObsTime);
    squad->ObsTimeSort();
    Seconds(0.6);
    // Eight members are the leader and seven followers, which gather at the group's origin before
    // they are merged.
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(glm::length(squad->targetSub[i]->transform().localPosition()), 0.f, 1e-3f);
    }
    squad->CombineForObsTime();
    Seconds(0.6);
    EXPECT_EQ(ShownFollowers(), 0);
    EXPECT_EQ(squad->playerTeamHp(), 1);
    EXPECT_NEAR(squad->playerModel->transform().localScale().x, 2.f, 1e-4f);
    // The speed uses the size before the merge, 8 × 3.5 = 28, plus the manager's two bonuses.
    // Taken from the count after it, which is 1, it would be only 3.5 plus the bonuses.
    const float expected = 8 * 3.5f + manager->playerAtkSpeed + manager->playerShootAtkSpeed;
    EXPECT_FLOAT_EQ(squad->characterState->anim->GetFloat("AtkSpeed"), expected);
}

}  // namespace squad_outcome_test
}  // namespace game::test
