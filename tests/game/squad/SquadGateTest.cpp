#include <string>

#include <gtest/gtest.h>

#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace squad_gate_test {

struct GateCase {
    int before;
    std::string sign;
    int number;
    int after;
    int rate;  // AddReduceRate after the gate, from 80
    int event;
    bool joinEffect;
};

class SquadGate : public SquadTest, public testing::WithParamInterface<GateCase> {};

TEST_P(SquadGate, SizeBalanceAndShownFollowers) {
    const GateCase& c = GetParam();
    GrowTo(c.before);
    StopJoinEffects();

    squad->UpdateSoldiersCountNew(c.sign, c.number, false, false);

    EXPECT_EQ(squad->playerTeamHp(), c.after);
    EXPECT_EQ(GameData::AddReduceRate, c.rate);
    EXPECT_EQ(Analytics::lastEventId(), c.event);
    EXPECT_EQ(Analytics::eventCount(), 1);
    // With the leader alive, the first size - 1 followers are shown and no others.
    EXPECT_EQ(ShownFollowers(), c.after - 1);
    EXPECT_EQ(Follower(0)->addEff->isPlaying(), c.joinEffect);
}

INSTANTIATE_TEST_SUITE_P(Gates, SquadGate,
                         testing::Values(
                             // Division rounds halves to even.
                             GateCase{7, "÷", 2, 4, 80, 267, false},
                             GateCase{5, "÷", 2, 2, 80, 267, false},
                             // Below one: a squad of 1 and the small-squad balance.
                             GateCase{1, "÷", 3, 1, 80, 267, false},
                             GateCase{3, "-", 5, 1, 80, 267, false},
                             GateCase{5, "-", 5, 1, 80, 267, false},
                             // 40 is cut to 35; the balance is computed from 40: 30 - 3 × 40.
                             GateCase{20, "X", 2, 35, 80 - 90, 267, true},
                             // 15: the middle band, 20 - 2 × 15.
                             GateCase{5, "X", 3, 15, 80 - 10, 267, true},
                             // No join effect from a squad of 33 and up.
                             GateCase{33, "+", 1, 34, 80 + 30 - 3 * 34, 267, false},
                             GateCase{32, "+", 1, 33, 80 + 30 - 3 * 33, 267, true},
                             // A "+" past the cap.
                             GateCase{30, "+", 9, 35, 80 + 30 - 3 * 39, 267, true},
                             // Unknown signs change nothing but still balance and show.
                             GateCase{4, "?", 3, 4, 80, 267, false}));

TEST_F(SquadTest, SmallSquadAfterLargeOneReportsTheRestoreAndResetsTheRate) {
    GrowTo(25);
    squad->UpdateSoldiersCountNew("+", 1, false, false);
    ASSERT_EQ(GameData::AddReduceRate, 80 + 30 - 3 * 26);

    squad->UpdateSoldiersCountNew("÷", 4, false, false);  // 26 / 4 = 6.5 -> 6

    EXPECT_EQ(squad->playerTeamHp(), 6);
    EXPECT_EQ(Analytics::lastEventId(), PlayerController::kSmallSquadEvent);
    EXPECT_EQ(GameData::AddReduceRate, GameDefine::doorChangeRate);
}

TEST_F(SquadTest, DivisionByZeroLeavesTheSquadAsItIs) {
    GrowTo(6);
    squad->UpdateSoldiersCountNew("÷", 0, false, false);
    EXPECT_EQ(squad->playerTeamHp(), 6);
    EXPECT_EQ(ShownFollowers(), 5);
}

TEST_F(SquadTest, LaneLimitsFollowTheFollowersShown) {
    struct Case {
        int size;
        glm::vec2 limits;
    };
    for (const Case& c : {Case{1, squad->round}, Case{2, squad->round2}, Case{6, squad->round2},
                          Case{7, squad->round3}, Case{35, squad->round3}}) {
        GrowTo(c.size);
        EXPECT_EQ(squad->curRoud, c.limits) << "size " << c.size;
    }
}

TEST_F(SquadTest, FollowersThatFellBetweenGatesStayInTheirSlots) {
    GrowTo(6);
    Follower(1)->Kill(false);
    Seconds(2.0);
    ASSERT_FALSE(squad->targetSub[1]->activeSelf());
    ASSERT_EQ(squad->playerTeamHp(), 5);

    // The next gate shows the first k again: the fallen one is revived in place.
    squad->UpdateSoldiersCountNew("+", 1, false, false);

    EXPECT_EQ(ShownFollowers(), 5);
    EXPECT_FALSE(Follower(1)->isDie());
    EXPECT_TRUE(squad->targetSub[1]->activeSelf());
}

// A squad of 19 whose leader fell on the way and lies hidden behind it.
class SquadLeaderDown : public SquadTest {
protected:
    void SetUp() override {
        SquadTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        SetState(GameState::gameRunning);
        GrowTo(20);
        Seconds(0.3);  // past the squad's start-up shield
        squad->characterState->Kill(false);
        Seconds(2.0);
        ASSERT_TRUE(squad->characterState->isDie());
        ASSERT_FALSE(squad->playerModel->activeSelf());
        ASSERT_EQ(squad->playerTeamHp(), 19);
        ASSERT_EQ(Standing(), 19);
    }

    int Standing() const {
        int standing = squad->characterState->isDie() ? 0 : 1;
        for (std::size_t i = 0; i < squad->targetSub.size(); ++i) {
            standing += squad->targetSub[i]->activeSelf() && !Follower(i)->isDie() ? 1 : 0;
        }
        return standing;
    }
};

TEST_F(SquadLeaderDown, AfterAGateTheCountIsTheMembersStanding) {
    struct Case {
        const char* sign;
        int number;
        int after;
        bool leaderRevived;
    };
    // Past the cap only the 34 followers can stand; exactly 33 revives the leader, who takes
    // one of the 33 places.
    const Case cases[] = {
        {"+", 30, 34, false}, {"X", 2, 34, false}, {"-", 5, 14, false}, {"+", 14, 33, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sign << c.number);
        GrowTo(19);
        squad->UpdateSoldiersCountNew(c.sign, c.number, false, false);
        EXPECT_EQ(squad->playerTeamHp(), c.after);
        EXPECT_EQ(Standing(), c.after);
        EXPECT_EQ(!squad->characterState->isDie(), c.leaderRevived);
        if (c.leaderRevived) {
            break;  // the later cases need the leader down
        }
        squad->UpdateSoldiersCountNew("-", squad->playerTeamHp() - 19, true, false);
    }
}

TEST_F(SquadLeaderDown, LosingEveryFollowerAfterAFullGateEndsTheRun) {
    squad->UpdateSoldiersCountNew("+", 30, false, false);
    ASSERT_EQ(Standing(), 34);
    for (std::size_t i = 0; i < squad->targetSub.size(); ++i) {
        ASSERT_EQ(manager->GameState, GameState::gameRunning) << i << " followers lost";
        Follower(i)->Kill(false);
    }
    EXPECT_EQ(squad->playerTeamHp(), 0);
    EXPECT_EQ(manager->GameState, GameState::gameOver);
}

TEST_F(SquadTest, UpgradePreviewShowsTheFirstFollowers) {
    squad->UpdateSoldiersCountForLevel(4);
    EXPECT_EQ(ShownFollowers(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(squad->targetSub[i]->activeSelf());
    }
    squad->UpdateSoldiersCountForLevel(0);
    EXPECT_EQ(ShownFollowers(), 4);
}

}  // namespace squad_gate_test
}  // namespace game::test
