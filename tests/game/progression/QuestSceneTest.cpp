/*
 * Checks that playing the game moves the current quest: enemy deaths feed a kill quest, and the
 * end screens feed play and pass quests. StartQuest writes a fresh record and lets the manager
 * work out its target; the test then drives the scene through its fixture and reads the progress
 * from GameData. One more test reloads the scene and makes sure that the same manager goes on
 * counting.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/combat/EnemyManager.h"
#include "game/data/GameData.h"
#include "game/progression/QuestManager.h"
#include "game/squad/CharacterState.h"
#include "game/ui/UIPanelManager.h"
#include "tests/game/combat/EnemySceneFixture.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace quest_scene_test {

// The quest manager restored from a fresh record of `kind` on `level`.
QuestManager& StartQuest(const char* kind, int level) {
    // The level has to be set before Init, which derives the target from it because the total is
    // 0: on level 2 a kill quest asks for 10.
    GameData::Level = level;
    GameData::curQuestProType = kind;
    GameData::curQuestPro = 0;
    GameData::curQuestProTotal = 0;
    QuestManager& quests = QuestManager::Instance();
    quests.Init();
    return quests;
}

class KillQuestTest : public EnemySceneTest {};

TEST_F(KillQuestTest, EachEnemyDeathAdvancesTheKillQuestOnce) {
    QuestManager& quests = StartQuest("KillEnemy", 2);
    ASSERT_EQ(quests.curQuestType, QuestType::KillEnemy);
    ASSERT_EQ(GameData::curQuestProTotal, 10);
    BuildSquad(0);

    CharacterState& shot = *Spawn("Enemy/Ranged", {-4.f, 0.f, 30.f}).GetComponent<CharacterState>();
    CharacterState& crushed =
        *Spawn("Enemy/Melee", {4.f, 0.f, 30.f}).GetComponent<CharacterState>();
    // Gives the spawned enemies their first frames before their health is read.
    Frames(2);
    ASSERT_FALSE(shot.isDie());
    ASSERT_FALSE(crushed.isDie());

    // Takes all but one point, so the following hit of 1 is exactly the deadly one.
    shot.Hit(shot.characterData.CurHp() - 1, 0, false);  // wounded, not dead
    EXPECT_EQ(GameData::curQuestPro, 0);
    EXPECT_TRUE(shot.Hit(1, 0, false));
    EXPECT_EQ(GameData::curQuestPro, 1);
    shot.Hit(5, 0, false);  // already dead: no second kill
    EXPECT_EQ(GameData::curQuestPro, 1);

    crushed.Kill(false);  // the instant death of saws and walls
    EXPECT_EQ(GameData::curQuestPro, 2);
    Seconds(3.0);  // the dead go back to their pools
    // Returning to the pool must not report the deaths a second time.
    EXPECT_EQ(GameData::curQuestPro, 2);
}

TEST_F(KillQuestTest, DeathsDoNotAdvanceAQuestOfAnotherKind) {
    StartQuest("ColletGold", 2);
    BuildSquad(0);
    CharacterState& enemy = *Spawn("Enemy/Melee", {0.f, 0.f, 30.f}).GetComponent<CharacterState>();
    Frames(2);
    enemy.Kill(false);
    EXPECT_EQ(GameData::curQuestPro, 0);
}

TEST_F(PlaySceneTest, QuestManagerKeepsCountingAfterASceneReload) {
    QuestManager& quests = StartQuest("KillEnemy", 3);
    // Loads the same scene again; the frames after it let the asynchronous load finish.
    manager->NextLevel("Lobby");
    Frames(8);
    EXPECT_EQ(&QuestManager::Instance(), &quests);
    Messenger::Broadcast(GameDefine::Listener::Quest, QuestType::KillEnemy, 1);
    // Exactly 1: a lost subscription would leave 0 and a doubled one would give 2.
    EXPECT_EQ(GameData::curQuestPro, 1);
}

struct PlayedGameCase {
    const char* kind;
    bool won;
    int startPro;
    int expectedPro;
    int expectedTotal;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlayedGameCase.
void PrintTo(const PlayedGameCase& c, std::ostream* os) {
    *os << c.kind << (c.won ? " won" : " lost");
}

// Played games end on the win or the fail screen, which report them.
class PlayedGameQuestTest : public SquadTest, public testing::WithParamInterface<PlayedGameCase> {
protected:
    void Lose() {
        SetState(GameState::gameRunning);
        GrowTo(2);
        // A squad of two is used up by two losses of one. A failed ASSERT at the end leaves only
        // this helper, and the test goes on to its own checks.
        squad->PlayerHpUpdate(-1, false, false);
        squad->PlayerHpUpdate(-1, false, false);
        Seconds(2.2);
        ASSERT_TRUE(UIPanelManager::UIIsOpened(UIPanelType::FailPanel));
    }
    void Win() {
        SetState(GameState::gameBossTime);
        manager->GameWinHandle();
        Seconds(4.0);
        ASSERT_TRUE(UIPanelManager::UIIsOpened(UIPanelType::WinPanel));
    }
};

TEST_P(PlayedGameQuestTest, EndScreenReportsThePlayedGame) {
    const PlayedGameCase& c = GetParam();
    StartQuest(c.kind, 7);
    // On level 7 a play quest starts at 0 of 1 and a pass quest at 6 of 7, so a single report
    // finishes either one.
    ASSERT_EQ(GameData::curQuestPro, c.startPro);
    if (c.won) {
        Win();
    } else {
        Lose();
    }
    EXPECT_EQ(GameData::curQuestPro, c.expectedPro);
    EXPECT_EQ(GameData::curQuestProTotal, c.expectedTotal);
}

// A loss counts as a played game too; only a win passes the level.
INSTANTIATE_TEST_SUITE_P(Ends, PlayedGameQuestTest,
                         testing::Values(PlayedGameCase{"PlayAGame", false, 0, 1, 1},
                                         PlayedGameCase{"PlayAGame", true, 0, 1, 1},
                                         PlayedGameCase{"PassLevel", false, 6, 6, 7},
                                         PlayedGameCase{"PassLevel", true, 6, 7, 7}));

}  // namespace quest_scene_test
}  // namespace game::test
