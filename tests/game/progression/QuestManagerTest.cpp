/*
 * Checks the life of a quest: QuestManager restores it from a record, advances it on Quest
 * broadcasts and draws the next one. The record is held in static GameData fields with a copy in
 * PlayerPrefs, so a test writes the fields, calls Init, and then reads both back. A total of 0
 * marks a fresh record, whose target is worked out from kind and level. The manager belongs to the
 * current runtime while the GameData fields outlive it, which is why Restart alone does not clear
 * a record.
 */
#include "game/progression/QuestManager.h"

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/PlayerPrefs.h"
#include "game/core/GameDefine.h"
#include "game/core/LogCapture.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "support/TempDir.h"

namespace game::test {
namespace quest_manager_test {

using engine::PlayerPrefs;
using testing::Contains;

// Goes through the Messenger as the game does, so it counts only if the manager has subscribed.
void Report(QuestType type, int amount) {
    Messenger::Broadcast(GameDefine::Listener::Quest, type, amount);
}

// A record as it comes from the stored settings, before the quest manager has seen it.
void SetRecord(const std::string& kind, int pro, int total, int level) {
    GameData::curQuestProType = kind;
    GameData::curQuestPro = pro;
    GameData::curQuestProTotal = total;
    GameData::Level = level;
}

class QuestManagerTest : public testing::Test {
protected:
    // The fixed seed makes the random draws repeat from run to run. The record is static and would
    // otherwise carry over from the test before.
    void SetUp() override {
        engine::Random::InitState(7);
        SetRecord("PlayAGame", 0, 0, 1);
    }

    // A new runtime, as after a restart of the program: a new manager, and the stored settings
    // of `dataDir` when one is given (else empty ones).
    void Restart(const std::filesystem::path& dataDir = {}) {
        // Destroys the old runtime before the new one is built; a plain assignment would have both
        // alive for a moment.
        runtime.reset();
        runtime = std::make_unique<engine::Runtime>();
        if (!dataDir.empty()) {
            runtime->OpenStorage(dataDir);
        }
    }

    // The manager restored from a record of `kind` with progress `pro` of `total`.
    QuestManager& Restored(const std::string& kind, int pro, int total, int level) {
        // The record has to be in place before Init, which reads it. Tests that restore several
        // records call Restart before each one.
        SetRecord(kind, pro, total, level);
        QuestManager& quests = QuestManager::Instance();
        quests.Init();
        return quests;
    }

    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

TEST_F(QuestManagerTest, NewQuestOfEachKindHasItsTargetStartAndDescription) {
    struct Case {
        const char* kind;
        int level;
        int target;
        int start;
        const char* description;
    };
    // Targets grow with the level: 5 kills per level (7 gives 35) and 200 gold per level (7 gives
    // 1400). A pass quest aims at the level itself and starts one below it, 6 of 7, while a play
    // quest is 1 on any level.
    const Case cases[] = {
        {"KillEnemy", 1, 5, 0, "Kill the enemy"},   {"KillEnemy", 7, 35, 0, "Kill the enemy"},
        {"ColletGold", 7, 1400, 0, "Collect gold"}, {"PassLevel", 1, 1, 0, "Pass the LEVEL"},
        {"PassLevel", 7, 7, 6, "Pass the LEVEL"},   {"PlayAGame", 7, 1, 0, "Play a game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " on level " + std::to_string(c.level));
        Restart();  // one manager per case, each restoring a fresh record
        QuestManager& quests = Restored(c.kind, 0, 0, c.level);
        EXPECT_EQ(GameData::curQuestProTotal, c.target);
        EXPECT_EQ(GameData::curQuestPro, c.start);
        EXPECT_EQ(quests.curDes, c.description);
        EXPECT_EQ(quests.GetTheDes(), c.description);
        // The fresh record's missing target is written with the quest.
        EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::QuestTotalPro), c.target);
        EXPECT_EQ(PlayerPrefs::GetString(GameDefine::QuestType), c.kind);
    }
}

TEST_F(QuestManagerTest, FreshRecordStartsWithAPlayAGameQuestThatIsNotYetComplete) {
    // Replaces the record written by SetUp with the stored values, which are the defaults here
    // because no storage was opened.
    GameData::InitDefault();  // nothing stored yet
    GameData::Level = 1;
    QuestManager& quests = QuestManager::Instance();
    quests.Init();
    EXPECT_EQ(quests.curQuestType, QuestType::PlayAGame);
    EXPECT_EQ(GameData::curQuestPro, 0);
    EXPECT_EQ(GameData::curQuestProTotal, 1);
}

TEST_F(QuestManagerTest, OnlyPositiveReportsOfTheCurrentKindAdvanceIt) {
    struct Case {
        QuestType type;
        int amount;
        int expected;
    };
    // Each row starts from 3 of 10: amounts of 0 and -2 and reports of other kinds leave 3, while
    // 1 gives 4 and 4 gives 7.
    const Case cases[] = {
        {QuestType::KillEnemy, 1, 4},  {QuestType::KillEnemy, 0, 3}, {QuestType::KillEnemy, -2, 3},
        {QuestType::ColletGold, 5, 3}, {QuestType::PassLevel, 1, 3}, {QuestType::PlayAGame, 1, 3},
        {QuestType::KillEnemy, 4, 7},
    };
    QuestManager& quests = Restored("KillEnemy", 3, 10, 2);
    ASSERT_EQ(quests.curQuestType, QuestType::KillEnemy);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x " + std::to_string(c.amount));
        // Both copies go back to 3, so each row is judged alone and a report that must be ignored
        // still finds 3 in PlayerPrefs.
        GameData::curQuestPro = 3;
        PlayerPrefs::SetInt(GameDefine::QuestPro, 3);
        Report(c.type, c.amount);
        EXPECT_EQ(GameData::curQuestPro, c.expected);
        EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::QuestPro), c.expected);
    }
}

TEST_F(QuestManagerTest, ProgressStopsAtTheTarget) {
    Restored("ColletGold", 300, 400, 2);
    // 300 + 150 would be 450 and is cut to the target of 400.
    Report(QuestType::ColletGold, 150);
    EXPECT_EQ(GameData::curQuestPro, 400);
    // The sum of 400 and the largest int does not fit in an int, so the cap has to hold without
    // relying on that sum.
    Report(QuestType::ColletGold, std::numeric_limits<int>::max());
    EXPECT_EQ(GameData::curQuestPro, 400);
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::QuestPro), 400);
}

TEST_F(QuestManagerTest, ClaimDrawsAnotherKindButNeverPlayAGame) {
    constexpr int kDraws = 600;
    for (const QuestType from : {QuestType::KillEnemy, QuestType::ColletGold, QuestType::PassLevel,
                                 QuestType::PlayAGame}) {
        SCOPED_TRACE(static_cast<int>(from));
        QuestManager& quests = QuestManager::Instance();
        std::map<QuestType, int> drawn;
        for (int i = 0; i < kDraws; ++i) {
            // Set back before each draw, because SetNextQuest leaves out whichever kind is
            // current.
            quests.curQuestType = from;
            quests.SetNextQuest(false);
            ++drawn[quests.curQuestType];
        }
        EXPECT_EQ(drawn.count(from), 0u);
        EXPECT_EQ(drawn.count(QuestType::PlayAGame), 0u);
        // Play quests are never drawn, so leaving one excludes nothing more and three kinds
        // remain; leaving any other kind leaves two.
        const int kinds = from == QuestType::PlayAGame ? 3 : 2;
        ASSERT_EQ(static_cast<int>(drawn.size()), kinds);
        for (const auto& [kind, count] : drawn) {
            // The draw is to be even: 300 each for two kinds or 200 each for three, give or take
            // 60.
            EXPECT_NEAR(count, kDraws / kinds, kDraws / 10) << static_cast<int>(kind);
        }
    }
}

TEST_F(QuestManagerTest, DrawAfterPassLevelOnLevel7StartsAKillOrGoldQuestFromZero) {
    QuestManager& quests = Restored("PassLevel", 7, 7, 7);
    // Level 7 gives 5 x 7 = 35 kills or 200 x 7 = 1400 gold. A pass quest cannot come up, as it is
    // the kind being left.
    const std::map<QuestType, std::pair<int, std::string>> expected{
        {QuestType::KillEnemy, {35, "KillEnemy"}}, {QuestType::ColletGold, {1400, "ColletGold"}}};
    for (int i = 0; i < 20; ++i) {
        quests.curQuestType = QuestType::PassLevel;
        // Puts the finished progress back, so the 0 checked below can only come from the draw.
        GameData::curQuestPro = 7;
        quests.SetNextQuest(false);
        const auto found = expected.find(quests.curQuestType);
        ASSERT_NE(found, expected.end());
        EXPECT_EQ(GameData::curQuestProTotal, found->second.first);
        EXPECT_EQ(GameData::curQuestPro, 0);
        EXPECT_EQ(GameData::curQuestProType, found->second.second);
        EXPECT_EQ(PlayerPrefs::GetString(GameDefine::QuestType), found->second.second);
        EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::QuestPro), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::QuestTotalPro), found->second.first);
    }
}

TEST_F(QuestManagerTest, DrawnPassLevelQuestStartsOneShortAndTheNextWinCompletesIt) {
    QuestManager& quests = Restored("KillEnemy", 35, 35, 7);
    while (quests.curQuestType != QuestType::PassLevel) {
        // With the kill quest as the one being left, each round draws gold or pass, so the loop
        // ends after a few rounds.
        quests.curQuestType = QuestType::KillEnemy;
        quests.SetNextQuest(false);
    }
    EXPECT_EQ(GameData::curQuestPro, 6);
    EXPECT_EQ(GameData::curQuestProTotal, 7);
    EXPECT_EQ(quests.curDes, "Pass the LEVEL");
    Report(QuestType::PassLevel, 1);
    EXPECT_EQ(GameData::curQuestPro, 7);
}

TEST_F(QuestManagerTest, UnreadableStoredKindIsLoggedAndReplacedByAKillQuest) {
    // Has to be open before the record is restored, since the error is logged during that call.
    const LogCapture capture;
    QuestManager& quests = Restored("Bogus", 4, 40, 3);
    EXPECT_THAT(capture.lines(), Contains("error: Could not parse :Bogus"));
    EXPECT_EQ(quests.curQuestType, QuestType::KillEnemy);
    // The stored total of 40 is not kept along with the unreadable kind: level 3 gives 5 x 3 = 15.
    // The progress of 4 stays.
    EXPECT_EQ(GameData::curQuestProTotal, 15);
    EXPECT_EQ(GameData::curQuestPro, 4);
    EXPECT_EQ(PlayerPrefs::GetString(GameDefine::QuestType), "KillEnemy");
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::QuestTotalPro), 15);
}

TEST_F(QuestManagerTest, RestoredQuestKeepsItsProgressAndTheTargetItWasDrawnWith) {
    struct Case {
        const char* name;
        const char* kind;
        int pro;
        int total;
        int level;
        int expectedPro;
        int expectedTotal;
    };
    // A stored target is kept even if the level has moved on: 15 kills stay 15 on level 4, where a
    // new quest would ask for 20. For a pass quest of 7, being on level 8 proves the win, so 6
    // becomes 7. Progress is held between 0 and the target: 12 of 10 becomes 10, and -3 becomes 0.
    const Case cases[] = {
        {"kill quest of level 3, now on level 4", "KillEnemy", 15, 15, 4, 15, 15},
        {"gold quest half done", "ColletGold", 100, 200, 1, 100, 200},
        {"pass quest, level not yet won", "PassLevel", 6, 7, 7, 6, 7},
        {"pass quest whose win was not stored", "PassLevel", 6, 7, 8, 7, 7},
        {"progress stored above its target", "KillEnemy", 12, 10, 2, 10, 10},
        {"negative progress", "PlayAGame", -3, 1, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        const LogCapture capture;
        Restored(c.kind, c.pro, c.total, c.level);
        EXPECT_EQ(GameData::curQuestPro, c.expectedPro);
        EXPECT_EQ(GameData::curQuestProTotal, c.expectedTotal);
    }
}

TEST_F(QuestManagerTest, InitAfterADrawKeepsTheDrawnQuest) {
    QuestManager& quests = Restored("KillEnemy", 10, 10, 2);
    quests.SetNextQuest(false);
    // Moves the progress off its starting value, so an Init that began the quest anew would be
    // noticed.
    Report(quests.curQuestType, 1);
    const QuestType drawn = quests.curQuestType;
    const int pro = GameData::curQuestPro;
    const int total = GameData::curQuestProTotal;
    ASSERT_NE(drawn, QuestType::KillEnemy);
    // The draw on level 2 gave 400 gold or a pass target of 2; worked out again on level 5 they
    // would be 1000 or 5.
    GameData::Level = 5;  // won levels since the draw
    quests.Init();
    EXPECT_EQ(quests.curQuestType, drawn);
    EXPECT_EQ(GameData::curQuestProTotal, total);
    EXPECT_EQ(GameData::curQuestPro, pro);
}

TEST_F(QuestManagerTest, QuestSurvivesARestartThroughTheStoredKeys) {
    const test_support::TempDir dir;
    QuestType kind{};
    std::string description;
    {
        Restart(dir.path());
        GameData::InitDefault();
        GameData::Level = 4;
        QuestManager& quests = QuestManager::Instance();
        quests.Init();
        quests.SetNextQuest(false);
        // Positive for any kind drawn on level 4: 3 of 20 kills, 3 of 800 gold, or a pass quest
        // going from 3 to its cap of 4.
        Report(quests.curQuestType, 3);
        kind = quests.curQuestType;
        description = quests.curDes;
    }
    const int pro = GameData::curQuestPro;
    const int total = GameData::curQuestProTotal;
    ASSERT_GT(pro, 0);
    // Static fields survive the restart, so they are wiped here; what is found afterwards must
    // come from the stored keys.
    SetRecord("", 0, 0, 0);

    Restart(dir.path());
    GameData::InitDefault();
    GameData::Level = 4;
    QuestManager& quests = QuestManager::Instance();
    quests.Init();
    EXPECT_EQ(quests.curQuestType, kind);
    EXPECT_EQ(quests.curDes, description);
    EXPECT_EQ(GameData::curQuestPro, pro);
    EXPECT_EQ(GameData::curQuestProTotal, total);
}

TEST_F(QuestManagerTest, SceneCopyOfTheManagerDestroysItselfAndCountsNothing) {
    QuestManager& quests = Restored("KillEnemy", 0, 10, 2);
    engine::GameObject& copy = runtime->CreateGameObject("QuestManager");
    copy.AddComponent<QuestManager>();
    // Taken before the frame in which the copy goes away. The Ref then compares equal to null,
    // while `copy` itself must no longer be used.
    const engine::Ref<engine::GameObject> copyRef(&copy);
    runtime->Frame(1.f / 60.f);
    EXPECT_EQ(copyRef, nullptr);
    EXPECT_EQ(&QuestManager::Instance(), &quests);
    Report(QuestType::KillEnemy, 1);
    // A copy that was still subscribed would have made this 2.
    EXPECT_EQ(GameData::curQuestPro, 1);
}

TEST_F(QuestManagerTest, InstanceIsOneObjectNamedAfterTheManagerKeptAcrossLoads) {
    QuestManager& quests = QuestManager::Instance();
    EXPECT_EQ(&QuestManager::Instance(), &quests);
    EXPECT_EQ(quests.gameObject().name(), "QuestManager");
    EXPECT_TRUE(quests.gameObject().scene()->persistent());
}

}  // namespace quest_manager_test
}  // namespace game::test
