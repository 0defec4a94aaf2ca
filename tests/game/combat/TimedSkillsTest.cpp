/*
 * Drives the shield and titan skills through simulated time and checks when each one fires, waits
 * or resets. Raise brings a skill in, Seconds and Frames move the clock, and the tests then read
 * the squad's shield value or count the titans in the scene. Both timers hold the time still to
 * wait and run down in the running game state. Checks are placed a few tenths of a second on
 * either side of each deadline, which leaves room for frame rounding.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/combat/DashTitan.h"
#include "game/squad/CharacterState.h"
#include "tests/game/combat/SkillSceneFixture.h"

namespace game::test {
namespace timed_skills_test {

// Shield level 1 recharges in 12 s (the shield table); titan level 1 comes every 8 s and runs
// 30 units at 12 units/s (the titan table and the template's dis).
constexpr double kShieldRecharge = 12.0;
constexpr double kTitanInterval = 8.0;

class TimedSkillsTest : public SkillSceneTest {
protected:
    int ActiveTitans() const {
        std::vector<DashTitan*> titans;
        runtime.FindObjectsOfType(titans);
        return static_cast<int>(titans.size());
    }
    // A follower of the squad, alive, outside the squad's immunity window.
    CharacterState& Soldier() {
        // Clears the squad's immunity as well, so a Hit straight afterwards is decided by the
        // shield. With 1 hit point, a blow that got through would show in CurHp.
        engine::GameObject& object = runtime.CreateGameObject("Soldier");
        object.SetTag("Soldier");
        CharacterState* const unit = object.AddComponent<CharacterState>();
        unit->isPlayerTeam = true;
        unit->characterData.ChangeHp(1);
        squad->invincibleTime = 0.f;
        return *unit;
    }
};

TEST_F(TimedSkillsTest, TakingTheShieldGivesTwoSecondsOfNearTotalProtectionThenOneCharge) {
    Raise(4);
    EXPECT_EQ(squad->shieldVal, 999);
    EXPECT_TRUE(squad->shieldObj->activeSelf());
    EXPECT_FLOAT_EQ(skills->shieldSkill.activeTime, kShieldRecharge);
    Seconds(1.9);
    EXPECT_EQ(squad->shieldVal, 999);
    // 1.9 + 0.2 = 2.1 s, just past the two seconds of protection.
    Seconds(0.2);
    EXPECT_EQ(squad->shieldVal, 1);
    EXPECT_TRUE(squad->shieldObj->activeSelf());
}

TEST_F(TimedSkillsTest, AUsedChargeComesBackActiveTimeSecondsLater) {
    Raise(4);
    Seconds(2.1);
    CharacterState& soldier = Soldier();
    EXPECT_FALSE(soldier.Hit(1, 2, false));  // absorbed
    EXPECT_EQ(soldier.characterData.CurHp(), 1);
    EXPECT_EQ(squad->shieldVal, 0);
    EXPECT_FALSE(squad->shieldObj->activeSelf());
    // The value is a fraction of the recharge: 0 right after use, 0.5 after 6 of the 12 seconds.
    EXPECT_NEAR(skills->GetTheShieldCd(), 0.f, 0.01f);

    Seconds(kShieldRecharge / 2);
    EXPECT_NEAR(skills->GetTheShieldCd(), 0.5f, 0.01f);
    Seconds(kShieldRecharge / 2 - 0.2);
    EXPECT_EQ(squad->shieldVal, 0);
    // 6 + 5.8 = 11.8 s was still too early; this brings it to 12.1 s.
    Seconds(0.3);
    EXPECT_EQ(squad->shieldVal, 1);
    EXPECT_TRUE(squad->shieldObj->activeSelf());
}

TEST_F(TimedSkillsTest, TheRechargeWaitsOutsideTheRunningState) {
    Raise(4);
    Seconds(2.1);
    squad->shieldVal = 0;
    // Sets a full recharge still to run. The 13 s spent in boss time must take nothing off it, so
    // the charge arrives 12 s after running resumes.
    skills->shieldSkill.timePass = skills->shieldSkill.activeTime;
    manager->GameState = GameState::gameBossTime;
    Seconds(kShieldRecharge + 1);
    EXPECT_EQ(squad->shieldVal, 0);
    manager->GameState = GameState::gameRunning;
    Seconds(kShieldRecharge - 0.2);
    EXPECT_EQ(squad->shieldVal, 0);
    Seconds(0.3);
    EXPECT_EQ(squad->shieldVal, 1);
}

TEST_F(TimedSkillsTest, AFallenSquadGetsNoCharge) {
    Raise(4);
    Seconds(2.1);
    squad->shieldVal = 0;
    squad->shieldObj->SetActive(false);
    squad->SetPlayerTeamHp(0);
    skills->ResetShieldSkill();
    EXPECT_EQ(squad->shieldVal, 0);
    EXPECT_FALSE(squad->shieldObj->activeSelf());
    // The timer is wound up again even though no charge was given.
    EXPECT_FLOAT_EQ(skills->shieldSkill.timePass, kShieldRecharge);
}

TEST_F(TimedSkillsTest, ATitanChargesAtOnceThenEveryInterval) {
    Raise(6);
    EXPECT_EQ(ActiveTitans(), 0);
    Frames(1);
    EXPECT_EQ(ActiveTitans(), 1);
    Seconds(2.7);  // 30 units at 12 units/s
    EXPECT_EQ(ActiveTitans(), 0);
    // Brings the time since the first titan to 7.8 s; the next step makes it 8.1 s.
    Seconds(kTitanInterval - 2.7 - 0.2);
    EXPECT_EQ(ActiveTitans(), 0);
    Seconds(0.3);
    EXPECT_EQ(ActiveTitans(), 1);
}

TEST_F(TimedSkillsTest, TitansWaitOutsideTheRunningState) {
    manager->GameState = GameState::gameBossTime;
    Raise(6);
    Seconds(kTitanInterval + 1);
    EXPECT_EQ(ActiveTitans(), 0);
    manager->GameState = GameState::gameRunning;
    // One frame is enough, because no part of an interval was left to wait for.
    Frames(1);
    EXPECT_EQ(ActiveTitans(), 1);
}

TEST_F(TimedSkillsTest, ARunningTitanVanishesWhenTheStateChanges) {
    Raise(6);
    Frames(1);
    ASSERT_EQ(ActiveTitans(), 1);
    manager->GameState = GameState::gameBossTime;
    Frames(1);
    EXPECT_EQ(ActiveTitans(), 0);
}

TEST_F(TimedSkillsTest, ResetAllRestartsBothTimers) {
    Raise(6);
    Frames(1);
    EXPECT_GT(skills->dashTitanSkill.timePass, 0.f);
    skills->ResetAll();
    EXPECT_EQ(skills->dashTitanSkill.timePass, 0.f);
    EXPECT_EQ(skills->shieldSkill.timePass, 0.f);
}

}  // namespace timed_skills_test
}  // namespace game::test
