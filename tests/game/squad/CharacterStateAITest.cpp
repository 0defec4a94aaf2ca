/*
 * Covers the monster variant of a unit, whose hits are also reported to the bosses through the
 * event log. A fatal hit adds one quest entry and hides the monster a little over two seconds
 * later, and a boss's death can win the run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UnitScene.h"
#include "game/squad/CharacterStateAI.h"

namespace game::test {
namespace character_state_ai_test {

using testing::ElementsAre;
using testing::IsEmpty;

using CharacterStateAITest = UnitScene;

TEST_F(CharacterStateAITest, EveryHitReachesTheBossesUntilTheMonsterFalls) {
    CharacterStateAI& monster = MakeEnemy<CharacterStateAI>("Monster", 10);
    EXPECT_FALSE(monster.Hit(4, 2, false));
    EXPECT_TRUE(monster.isHit);  // flashes
    // 10 - 4 leaves 6, so 9 is more than enough. The log still gets the full 9, not the 6 points
    // actually taken. The third hit returns true because the monster is dead, but it logs nothing.
    EXPECT_TRUE(monster.Hit(9, 2, false));
    EXPECT_EQ(monster.characterData.CurHp(), 0);
    EXPECT_TRUE(monster.Hit(3, 2, false));  // dead: nothing more
    EXPECT_THAT(log->events, ElementsAre("BossHit 4", "BossHit 9", "Quest 0 1"));
    Seconds(2.3);
    EXPECT_FALSE(monster.gameObject().activeSelf());
}

TEST_F(CharacterStateAITest, InvincibleMonsterIgnoresHits) {
    CharacterStateAI& monster = MakeEnemy<CharacterStateAI>("Monster", 10);
    monster.isInvincible = true;
    EXPECT_FALSE(monster.Hit(4, 2, false));
    EXPECT_EQ(monster.characterData.CurHp(), 10);
    EXPECT_THAT(log->events, IsEmpty());
}

TEST_F(CharacterStateAITest, LastBossOfTheFightWinsUnlessTheRunWasLost) {
    struct Case {
        GameState before;
        GameState after;
    };
    // Unlike a plain CharacterState, this boss can still be killed after the run is lost. Hit
    // returns true, yet the state must stay gameOver.
    const Case cases[] = {{GameState::gameBossTime, GameState::gameWin},
                          {GameState::gameOver, GameState::gameOver}};
    for (const Case& c : cases) {
        gm->GameState = c.before;
        CharacterStateAI& boss = MakeEnemy<CharacterStateAI>("Boss", 5, true);
        EXPECT_TRUE(boss.Hit(5, 2, false));
        EXPECT_EQ(gm->GameState, c.after);
    }
}

}  // namespace character_state_ai_test
}  // namespace game::test
