/*
 * Runs blows through CharacterState, by Hit or by the instant Kill, and follows what they do to
 * the squad, the enemies and the run. Squad members share one pool of points, a short immunity and
 * the shield charges, while enemies lose their own hit points and give experience and quest
 * progress. Death takes effect at once, but the body is hidden later, so many tests advance the
 * clock to just before and just after that delay. The last part revives the fallen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UnitScene.h"
#include "game/combat/ShieldSkill.h"
#include "game/squad/CharacterStateAI.h"

namespace game::test {
namespace character_state_hit_test {

using testing::ElementsAre;
using testing::IsEmpty;

using CharacterStateHitTest = UnitScene;

TEST_F(CharacterStateHitTest, SquadLosesOnePointPerHitUnlessTheBossStrikes) {
    struct Case {
        int damage;
        bool bossHit;
        int squadAfter;
    };
    // An ordinary hit costs the squad one point whatever its damage. A boss strike costs the full
    // amount, so 5 takes the pool from 10 to 5.
    const Case cases[] = {{5, false, 9}, {1, false, 9}, {5, true, 5}, {3, true, 7}};
    for (const Case& c : cases) {
        CharacterState& follower = MakeUnit("Follower", Kind::Follower);
        squad->SetPlayerTeamHp(10);
        // The hit of the previous case leaves the whole squad immune for a moment, which would
        // make this one fail.
        squad->invincibleTime = 0.f;
        EXPECT_TRUE(follower.Hit(c.damage, 2, c.bossHit));
        EXPECT_EQ(squad->playerTeamHp(), c.squadAfter) << c.damage << " boss " << c.bossHit;
        EXPECT_TRUE(follower.isDie());
        EXPECT_FALSE(squad->playerDie());  // a follower's fall is not the leader's
    }
}

TEST_F(CharacterStateHitTest, SecondHitWithinTheSquadImmunityIsIgnored) {
    CharacterState& first = MakeUnit("First", Kind::Follower);
    CharacterState& second = MakeUnit("Second", Kind::Follower);
    CharacterState& third = MakeUnit("Third", Kind::Follower);
    EXPECT_TRUE(first.Hit(1, 2, false));
    // The immunity belongs to the squad, not to the unit hit, so a different follower is protected
    // too. It also stops boss strikes, as the hit at 0.05 s shows, and has run out by 0.15 s.
    EXPECT_FALSE(second.Hit(1, 2, false));
    EXPECT_FALSE(second.isDie());
    EXPECT_EQ(squad->playerTeamHp(), 9);

    Seconds(0.05);
    EXPECT_FALSE(second.Hit(1, 2, true));
    Seconds(0.1);  // the squad counts its immunity down
    EXPECT_TRUE(third.Hit(1, 2, false));
    EXPECT_EQ(squad->playerTeamHp(), 8);
}

TEST_F(CharacterStateHitTest, ShieldChargeAbsorbsAHitOrAKillAndEndsTheShieldWhenUsedUp) {
    engine::GameObject& bubble = runtime.CreateGameObject("Shield");
    squad->shieldObj = &bubble;
    ShieldSkill& shield = SkillManager::Instance().shieldSkill;
    // Using up the last charge moves timePass from 3 straight to this value, so the skill's time
    // counts as over and does not run on without a shield.
    shield.activeTime = 12.f;

    // Each entry returns whether the unit died, so one set of checks serves both. For Kill the
    // answer is read from isDie afterwards.
    const std::function<bool(CharacterState&)> blows[] = {
        [](CharacterState& unit) { return unit.Hit(1, 2, false); },
        [](CharacterState& unit) {
            unit.Kill(false);
            return unit.isDie();
        },
    };
    for (const auto& blow : blows) {
        CharacterState& follower = MakeUnit("Follower", Kind::Follower);
        bubble.SetActive(true);
        squad->shieldVal = 1;
        // Without this, immunity could swallow the blow before it reached the shield.
        squad->invincibleTime = 0.f;
        shield.timePass = 3.f;
        EXPECT_FALSE(blow(follower));
        EXPECT_FALSE(follower.isDie());
        EXPECT_EQ(squad->playerTeamHp(), 10);
        EXPECT_EQ(squad->shieldVal, 0);
        EXPECT_FALSE(bubble.activeSelf());
        EXPECT_FLOAT_EQ(shield.timePass, 12.f);
    }
}

TEST_F(CharacterStateHitTest, SpareShieldChargesKeepTheShieldUp) {
    engine::GameObject& bubble = runtime.CreateGameObject("Shield");
    squad->shieldObj = &bubble;
    squad->shieldVal = 999;
    CharacterState& follower = MakeUnit("Follower", Kind::Follower);
    // One charge is spent per blow, 999 to 998, and the bubble goes only when none are left.
    follower.Kill(true);
    EXPECT_FALSE(follower.isDie());
    EXPECT_EQ(squad->shieldVal, 998);
    EXPECT_TRUE(bubble.activeSelf());
}

TEST_F(CharacterStateHitTest, IgnoredBlowsLeaveTheUnitAsItIs) {
    struct Case {
        const char* name;
        std::function<void(CharacterState&)> arrange;
        bool killIgnored;  // instant death does not look at invincibility
    };
    const Case cases[] = {
        {"invincible", [](CharacterState& u) { u.isInvincible = true; }, false},
        {"laid down", [](CharacterState& u) { u.playerDie = true; }, true},
        {"run won", [this](CharacterState&) { gm->GameState = GameState::gameWin; }, true},
        {"run lost", [this](CharacterState&) { gm->GameState = GameState::gameOver; }, true},
    };
    for (const Case& c : cases) {
        // The last two cases end the run, so the state is put back before the next enemy is made.
        gm->GameState = GameState::gameRunning;
        CharacterState& enemy = MakeEnemy("Enemy", 5);
        c.arrange(enemy);
        EXPECT_FALSE(enemy.Hit(9, 2, false)) << c.name;
        EXPECT_EQ(enemy.characterData.CurHp(), 5) << c.name;
        EXPECT_FALSE(enemy.isHit) << c.name;
        enemy.Kill(false);
        // Only the invincible enemy dies here. Hit checks for invincibility but Kill does not,
        // while a laid down unit or an ended run stops both.
        EXPECT_EQ(enemy.isDie(), !c.killIgnored) << c.name;
    }
}

TEST_F(CharacterStateHitTest, EnemyTakesFullDamageFlashesAndDiesOnce) {
    CharacterState& enemy = MakeEnemy("Enemy", 20);
    // Taken before the hit, because the knockback moves the unit 0.1 along z during the flash.
    const float z = enemy.transform().localPosition().z;
    EXPECT_FALSE(enemy.Hit(7, 2, false));
    EXPECT_EQ(enemy.characterData.CurHp(), 13);
    EXPECT_EQ(enemy.bodyColor->GetColor(), engine::Color::White());
    Seconds(0.2);
    EXPECT_EQ(enemy.bodyColor->GetColor(), kBodyColor);
    EXPECT_NEAR(enemy.transform().localPosition().z, z + 0.1f, 1e-4f);  // knocked back

    EXPECT_TRUE(enemy.Hit(50, 2, false));
    EXPECT_TRUE(enemy.Hit(50, 2, false));  // already dead: nothing more happens
    EXPECT_EQ(enemy.characterData.CurHp(), 0);
    EXPECT_THAT(log->events, ElementsAre("Quest 0 1"));
    // The enemy leaves the manager's list at the moment of death, long before its body is hidden.
    EXPECT_TRUE(EnemyManager::Instance().enemyAis.empty());
}

TEST_F(CharacterStateHitTest, NegativeDamageDoesNotHeal) {
    CharacterState& enemy = MakeEnemy("Enemy", 5);
    CharacterStateAI& monster = MakeEnemy<CharacterStateAI>("Monster", 5);
    // Both classes are checked because the monster has hit handling of its own. The cast gives the
    // list a single element type.
    for (CharacterState* unit : {&enemy, static_cast<CharacterState*>(&monster)}) {
        EXPECT_FALSE(unit->Hit(-3, 2, false));
        EXPECT_EQ(unit->characterData.CurHp(), 5);
        EXPECT_EQ(unit->characterData.MaxHp(), 5);
    }
}

TEST_F(CharacterStateHitTest, SquadMembersDoNotFlash) {
    CharacterState& follower = MakeUnit("Follower", Kind::Follower);
    // With three hit points a hit for one need not be fatal, so the missing flash cannot be put
    // down to the follower's death.
    follower.characterData.ChangeHp(3);
    follower.Hit(1, 2, false);
    EXPECT_EQ(follower.bodyColor->GetColor(), kBodyColor);
    EXPECT_FALSE(follower.isHit);
}

TEST_F(CharacterStateHitTest, DeadFollowerIsHiddenLaterAndDriftsBackMeanwhile) {
    struct Case {
        const char* name;
        std::function<void(CharacterState&)> blow;
        double hiddenAfter;
    };
    // A body stays 2.2 s after a hit but only 1.5 s after Kill. Code that waits for a fallen unit
    // has to allow for the longer time.
    const Case cases[] = {
        {"hit", [](CharacterState& u) { u.Hit(1, 2, false); }, 2.2},
        {"kill", [](CharacterState& u) { u.Kill(false); }, 1.5},
    };
    for (const Case& c : cases) {
        CharacterState& follower = MakeUnit("Follower", Kind::Follower);
        squad->invincibleTime = 0.f;
        c.blow(follower);
        Frames(1);
        EXPECT_TRUE(InState(follower, "Die")) << c.name;
        // Stops 0.12 s early to leave room for the frame already run. The 0.2 s below then carry
        // the clock past the delay.
        Seconds(c.hiddenAfter - 0.12);
        EXPECT_TRUE(follower.gameObject().activeSelf()) << c.name;
        EXPECT_LT(follower.transform().position().z, -1.f) << c.name;  // left behind by the road
        Seconds(0.2);
        EXPECT_FALSE(follower.gameObject().activeSelf()) << c.name;
    }
}

TEST_F(CharacterStateHitTest, KilledLeaderReportsItselfAndIsLaidDown) {
    GameData::IsVbOn = true;
    leader->Kill(false);
    EXPECT_EQ(squad->playerTeamHp(), 9);
    // Two separate flags: the squad's reports the leader's fall at once, while the leader's own
    // playerDie is set only after the 1.5 s delay, when its first child is hidden.
    EXPECT_TRUE(squad->playerDie());
    EXPECT_TRUE(leader->isDie());
    EXPECT_FALSE(leader->playerDie);
    Seconds(1.6);
    EXPECT_TRUE(leader->playerDie);
    EXPECT_FALSE(leader->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_THAT(backend.recordedHaptics().played(), ElementsAre(engine::HapticType::kSuccess));
}

TEST_F(CharacterStateHitTest, LastSquadPointLostEndsTheRun) {
    squad->SetPlayerTeamHp(1);
    CharacterState& follower = MakeUnit("Follower", Kind::Follower);
    // The pool goes from 1 to 0, and that ends the run even though the leader is still standing.
    EXPECT_TRUE(follower.Hit(1, 2, false));
    EXPECT_EQ(squad->playerTeamHp(), 0);
    EXPECT_EQ(gm->GameState, GameState::gameOver);
}

TEST_F(CharacterStateHitTest, EnemyDeathGoesBackToThePoolAfterItsDelay) {
    struct Case {
        const char* name;
        std::function<void(CharacterState&)> blow;
        double releasedAfter;
    };
    // The same delays as for followers, checked 0.1 s to either side: after a hit the enemy is
    // there at 2.1 s and gone at 2.3 s.
    const Case cases[] = {
        {"hit", [](CharacterState& u) { u.Hit(5, 2, false); }, 2.2},
        {"kill", [](CharacterState& u) { u.Kill(false); }, 1.5},
    };
    for (const Case& c : cases) {
        CharacterState& enemy = MakeEnemy("Enemy", 5);
        c.blow(enemy);
        Seconds(c.releasedAfter - 0.1);
        EXPECT_TRUE(enemy.gameObject().activeSelf()) << c.name;
        Seconds(0.2);
        EXPECT_FALSE(enemy.gameObject().activeSelf()) << c.name;
    }
}

TEST_F(CharacterStateHitTest, EnemySetUpAgainBeforeItsReleaseStaysInPlay) {
    CharacterState& enemy = MakeEnemy("Enemy", 5);
    enemy.Kill(false);
    Seconds(1.0);
    // Kill has planned the release for 1.5 s. New hit points at 1.0 s make the unit alive again,
    // so the pending release must check for that when it fires or it would remove an enemy in use.
    enemy.characterData.ChangeHp(8);  // the road took it back and placed it again
    Seconds(1.0);
    EXPECT_TRUE(enemy.gameObject().activeSelf());
}

TEST_F(CharacterStateHitTest, LastBossToFallWinsTheRun) {
    CharacterState& first = MakeEnemy("Boss1", 10, true);
    CharacterState& second = MakeEnemy("Boss2", 10, true);
    EXPECT_TRUE(first.Hit(10, 2, false));
    // One boss is still up, so the first death neither reports nor wins anything.
    EXPECT_THAT(log->events, IsEmpty());
    EXPECT_EQ(gm->GameState, GameState::gameRunning);

    EXPECT_TRUE(second.Hit(12, 2, false));
    EXPECT_THAT(log->events, ElementsAre("BossDead"));
    EXPECT_EQ(gm->GameState, GameState::gameWin);
    // A boss's body stays between 3.2 and 3.4 s, longer than the 2.2 s of an ordinary enemy that
    // was hit.
    Seconds(3.2);
    EXPECT_TRUE(second.gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(second.gameObject().activeSelf());
}

TEST_F(CharacterStateHitTest, BossFallingAfterTheRunWasLostChangesNothing) {
    CharacterState& boss = MakeEnemy("Boss", 10, true);
    gm->GameState = GameState::gameOver;
    // Rules out invincibility as the reason for the refused hit, leaving only the ended run.
    boss.isInvincible = false;
    // The ended run ignores the hit altogether.
    EXPECT_FALSE(boss.Hit(10, 2, false));
    EXPECT_THAT(log->events, IsEmpty());
    EXPECT_EQ(gm->GameState, GameState::gameOver);
}

TEST_F(CharacterStateHitTest, KillsFeedTheSquadsExperience) {
    GameData::PlayerLevel = 0;
    GameData::LevelUpNeedExp = 5;
    CharacterState& first = MakeEnemy("Enemy1", 5);
    first.characterData.exp = 3;
    CharacterState& second = MakeEnemy("Enemy2", 5);
    second.characterData.exp = 4;
    first.Hit(5, 2, false);
    EXPECT_EQ(squad->playerExp(), 3);
    // 3 + 4 = 7 points against the 5 needed: one level up, with 2 carried over. Hit and Kill both
    // pay out experience.
    second.Kill(false);
    EXPECT_EQ(GameData::PlayerLevel, 1);
    EXPECT_EQ(squad->playerExp(), 2);
}

TEST_F(CharacterStateHitTest, ExperienceFieldSeedsTheRecord) {
    engine::GameObject& root = runtime.CreateGameObject("Enemy");
    // Kept inactive while the component is added, so that experience can be set before activation
    // copies it into the record.
    root.SetActive(false);
    CharacterState* const unit = root.AddComponent<CharacterState>();
    unit->experience = 6;
    root.SetActive(true);
    EXPECT_EQ(unit->characterData.exp, 6);
}

TEST_F(CharacterStateHitTest, RevivedFollowerReturnsToItsPlaceRunningAndAttacking) {
    CharacterState& follower = MakeUnit("Follower", Kind::Follower);
    follower.transform().SetLocalPosition({1.f, 0.f, -2.f});
    // Saved before the death, because the body drifts back with the road. Resurrection returns to
    // this position and not to where the body ended up.
    follower.SaveThePos();
    follower.Kill(false);
    Seconds(2.0);
    ASSERT_FALSE(follower.gameObject().activeSelf());

    follower.Resurrection(false);
    EXPECT_EQ(follower.characterData.CurHp(), 1);
    EXPECT_TRUE(follower.gameObject().activeSelf());
    EXPECT_EQ(follower.transform().localPosition(), glm::vec3(1.f, 0.f, -2.f));
    Frames(1);
    EXPECT_TRUE(InState(follower, "Throw"));
}

TEST_F(CharacterStateHitTest, RevivalClearsWhatTheFallenBodyLeftPending) {
    CharacterState& follower = MakeUnit("Follower", Kind::Follower);
    follower.Kill(false);
    Frames(1);
    follower.anim->SetTrigger("Null");  // the squad's defeat: "Die" then "Null" on everyone
    // Set after "Null", yet the unit enters "Die", so the other trigger can still be waiting. If
    // Resurrection left it there, it could pull the revived unit out of its attack, hence the two
    // frames before the check.
    follower.anim->SetTrigger("Die");
    Frames(1);
    ASSERT_TRUE(InState(follower, "Die"));
    follower.Resurrection(false);
    Frames(2);
    EXPECT_TRUE(InState(follower, "Throw"));
}

TEST_F(CharacterStateHitTest, RevivedLeaderStandsUpAndRestoresTheShield) {
    leader->Kill(false);
    // Revival has to undo what happens at 1.5 s, the playerDie flag and the hidden first child, so
    // the test waits until the leader is laid down.
    Seconds(1.6);
    ASSERT_TRUE(leader->playerDie);
    leader->Resurrection(false);
    EXPECT_FALSE(leader->playerDie);
    EXPECT_TRUE(leader->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_EQ(leader->characterData.CurHp(), 1);
}

TEST_F(CharacterStateHitTest, RevivalInBossTimeAttacksWithoutRunning) {
    gm->GameState = GameState::gameBossTime;
    CharacterState& follower = MakeUnit("Follower", Kind::Follower);
    follower.Kill(false);
    // The follower is revived while still in its death animation, long before it would be hidden,
    // so Resurrection must also work on a body that is still active.
    Frames(1);
    ASSERT_TRUE(InState(follower, "Die"));
    follower.Resurrection(false);
    Frames(1);
    EXPECT_TRUE(InState(follower, "Throw"));
}

}  // namespace character_state_hit_test
}  // namespace game::test
