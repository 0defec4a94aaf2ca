/*
 * Checks how ranged and melee enemies choose targets, animate, shoot and trade hits with the
 * player's squad. Enemies are spawned from the templates at chosen distances from a squad whose
 * leader stands at the origin. Some tests call RangeFindTarget directly; the others run frames and
 * read the enemy's target, animator state and the shots in the scene. Placing followers far to the
 * side takes them out of the choice.
 */
#include "game/combat/EnemyAi.h"

#include <optional>

#include <gtest/gtest.h>

#include "EnemySceneFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/combat/RedBullet.h"

namespace game::test {
namespace enemy_ai_test {

class EnemyAiTest : public EnemySceneTest {
protected:
    EnemyAi& Ranged(const glm::vec3& position) {
        return *Spawn("Enemy/Ranged", position).GetComponent<EnemyAi>();
    }
    static std::string_view StateOf(const EnemyAi& enemy) {
        return enemy.gameObject()
            .GetComponentInChildren<engine::Animator>()
            ->GetCurrentAnimatorStateInfo()
            .name;
    }
    // Sees only shots present at this moment, so a test waiting for one has to ask every frame.
    bool AnyEnemyShot() const { return runtime.FindObjectOfType<RedBullet>() != nullptr; }
};

// The leader's distance is checked first: beyond 18 there is no target, even with a follower at
// 10. Within 18, a living follower up to 15 away is preferred, and otherwise the leader is taken.
// Both limits are inclusive.
TEST_F(EnemyAiTest, RangedTargetFollowsTheLeaderAndSoldierLimits) {
    struct Case {
        const char* name;
        float leaderDistance;
        std::optional<float> soldierDistance;  // from the enemy, when a follower is placed
        bool soldierDead;
        enum { kNone, kLeader, kSoldier } expected;
    };
    const Case cases[] = {
        {"leader at 18, no follower near", 18.f, std::nullopt, false, Case::kLeader},
        {"leader beyond 18", 18.01f, 10.f, false, Case::kNone},
        {"follower at 15", 17.f, 15.f, false, Case::kSoldier},
        {"follower beyond 15", 17.f, 15.01f, false, Case::kLeader},
        {"dead follower within 15", 17.f, 10.f, true, Case::kLeader},
    };
    PlayerController& squad = BuildSquad(1);
    CharacterState& leader = *squad.characterState;
    CharacterState& soldier = Follower(squad, 0);
    for (const Case& c : cases) {
        EnemyAi& enemy = Ranged({0.f, 0.f, c.leaderDistance});
        // Parks the follower out of reach, more than 30 units from the enemy, so cases without a
        // soldierDistance do not inherit the last position.
        soldier.transform().SetPosition({30.f, 0.f, 0.f});
        if (c.soldierDistance) {
            // Places the follower on the line between enemy and leader: with the leader at 17 and
            // a distance of 15 it stands at z = 2.
            soldier.transform().SetPosition({0.f, 0.f, c.leaderDistance - *c.soldierDistance});
        }
        // Set in every case, because the same follower is used throughout and would otherwise stay
        // dead.
        soldier.characterData.SetCurHp(c.soldierDead ? 0 : 1);
        const CharacterState* const found = enemy.RangeFindTarget();
        const CharacterState* const expected = c.expected == Case::kLeader    ? &leader
                                               : c.expected == Case::kSoldier ? &soldier
                                                                              : nullptr;
        EXPECT_EQ(found, expected) << c.name;
        // Removes this case's enemy before the next one is spawned.
        runtime.DestroyImmediate(&enemy.gameObject());
    }
}

TEST_F(EnemyAiTest, HiddenFollowersAreNotTargets) {
    PlayerController& squad = BuildSquad(0);
    CharacterState& hidden = Follower(squad, 0);
    ASSERT_FALSE(hidden.gameObject().activeSelf());
    // Only 2 units from the enemy and well within 15, so being inactive is the sole reason to pass
    // it over for the leader at 12.
    hidden.transform().SetPosition({0.f, 0.f, 10.f});
    EnemyAi& enemy = Ranged({0.f, 0.f, 12.f});
    EXPECT_EQ(enemy.RangeFindTarget(), squad.characterState.Get());
}

TEST_F(EnemyAiTest, RangedEnemyOutOfReachKeepsItsAnimationAndFiresNothing) {
    BuildSquad(0);
    // Half a unit beyond the leader limit of 18. The enemy does not close that gap by itself, so
    // it stays without a target for the whole wait.
    EnemyAi& enemy = Ranged({0.f, 0.f, 18.5f});
    const std::string_view before = StateOf(enemy);
    Seconds(3.0);
    EXPECT_EQ(enemy.target, nullptr);
    EXPECT_EQ(StateOf(enemy), before);
    EXPECT_FALSE(AnyEnemyShot());
}

TEST_F(EnemyAiTest, RangedEnemyShootsTheLeaderWhenNoSoldierIsNear) {
    PlayerController& squad = BuildSquad(2);
    // Both followers are over 28 units from the enemy, which leaves the leader, about 12.2 away,
    // as the target.
    Follower(squad, 0).transform().SetPosition({-30.f, 0.f, 0.f});
    Follower(squad, 1).transform().SetPosition({30.f, 0.f, 0.f});
    const int teamBefore = squad.playerTeamHp();
    EnemyAi& enemy = Ranged({2.f, 0.f, 12.f});
    Frames(2);
    EXPECT_EQ(enemy.target, squad.characterState.Get());
    EXPECT_EQ(StateOf(enemy), "EnemyAtk");
    // It has turned to face the leader.
    const glm::vec3 toLeader = glm::normalize(glm::vec3(-2.f, 0.f, -12.f));
    // A dot product above 0.999 allows less than 3 degrees between the facing and the leader.
    EXPECT_GT(glm::dot(enemy.transform().forward(), toLeader), 0.999f);
    bool shot = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // Remembers a shot seen in any of the 120 frames; one that hit and disappeared would be
        // missed by a single check at the end.
        shot = shot || AnyEnemyShot();
    }
    EXPECT_TRUE(shot);
    EXPECT_TRUE(squad.characterState->isDie());
    EXPECT_EQ(squad.playerTeamHp(), teamBefore - 1);
}

TEST_F(EnemyAiTest, PassedTargetSendsTheEnemyRunningAndANewSearchNextFrame) {
    PlayerController& squad = BuildSquad(0);
    EnemyAi& enemy = Ranged({0.f, 0.f, 8.f});
    Frames(2);
    ASSERT_EQ(enemy.target, squad.characterState.Get());
    // The leader is still only 1 unit away, so the target is dropped for having been passed, not
    // for distance.
    enemy.transform().SetPosition({0.f, 0.f, -1.f});  // the leader's z is now greater
    Frames(1);
    EXPECT_EQ(enemy.target, nullptr);
    EXPECT_EQ(StateOf(enemy), "ManRun");
    Frames(1);
    // The search looks at distance alone, so one frame later the same leader is found again.
    EXPECT_EQ(enemy.target, squad.characterState.Get());
}

TEST_F(EnemyAiTest, RangedEnemyIsIdleOnceTheRunIsLost) {
    BuildSquad(0);
    manager->GameState = GameState::gameOver;
    // At 10 it would target the leader in a running game; here only the game state keeps it idle.
    EnemyAi& enemy = Ranged({0.f, 0.f, 10.f});
    Seconds(2.0);
    EXPECT_EQ(enemy.target, nullptr);
    EXPECT_FALSE(AnyEnemyShot());
}

TEST_F(EnemyAiTest, MeleeEnemyTradesItselfForOneHitAndReportsTwoKills) {
    PlayerController& squad = BuildSquad(3);
    KillQuestLog& quests = *runtime.CreateGameObject("Quests").AddComponent<KillQuestLog>();
    const int teamBefore = squad.playerTeamHp();
    CharacterState& touched = Follower(squad, 0);
    const glm::vec3 at = touched.transform().position();

    // Starts 20 units to the side, so the coin check runs before the enemy can touch anyone.
    engine::GameObject& melee = Spawn("Enemy/Melee", at + glm::vec3(20.f, 0.f, 0.f));
    CharacterState& unit = *melee.GetComponent<CharacterState>();
    unit.characterData.damage = 5;  // a squad member takes at most 1 of it

    // A volume of another kind passing through is ignored.
    engine::GameObject& coin = runtime.CreateGameObject("Coin");
    coin.SetTag("Coin");
    coin.transform().SetPosition(melee.transform().position());
    coin.AddComponent<engine::BoxCollider>()->isTrigger = true;
    Frames(2);
    ASSERT_FALSE(unit.isDie());

    melee.transform().SetPosition(at);
    Frames(2);
    EXPECT_TRUE(unit.isDie());
    // The collider goes off with the death, so the body cannot trade with a second squad member.
    EXPECT_FALSE(melee.GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(touched.isDie());
    EXPECT_EQ(squad.playerTeamHp(), teamBefore - 1);
    // One trade raises the kill count by two, although a single enemy died.
    EXPECT_EQ(quests.kills, 2);
}

}  // namespace enemy_ai_test
}  // namespace game::test
