/*
 * Checks how TutorialManager turns a step number into a table row and how it moves on from there.
 * The step is the static GameData::TutorialPro, and the rows come from whichever tables GameTable
 * points at, so the fixture swaps in its own small table and puts both back afterwards. The row
 * ids are 1, 2, 4 and 5; the gap shows that lookup and advance both go on to the next row that
 * exists.
 */
#include "game/progression/TutorialManager.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"
#include "game/data/Tables.h"
#include "game/flow/GameTable.h"

namespace game::test {
namespace tutorial_manager_test {

// A tutorial table with a hole: no step 3.
Tables TableWithAGap() {
    Tables tables;
    tables.tuturialData.tutorialSubs = {{"开始游戏", TutorialType::Play, 1},
                                        {"左右滑动躲避", TutorialType::ObsHit, 2},
                                        {"升级火力", TutorialType::PowerUp, 4},
                                        {"教程完成", TutorialType::Completed, 5}};
    return tables;
}

class TutorialManagerTest : public testing::Test {
protected:
    void SetUp() override {
        runtime = std::make_unique<engine::Runtime>();
        GameTable::UseTables(&tables);
        saved = GameData::TutorialPro;
    }
    // The step and the table pointer are static and would reach the next test; the pointer must
    // also not outlast the `tables` member.
    void TearDown() override {
        GameData::TutorialPro = saved;
        GameTable::UseTables(nullptr);
        runtime.reset();
    }
    // A manager made on a stored step.
    TutorialManager& Manager(int stored) {
        // Stored before Instance() is called, so a manager created by that call starts from this
        // step.
        GameData::TutorialPro = stored;
        return TutorialManager::Instance();
    }

    Tables tables = TableWithAGap();
    std::unique_ptr<engine::Runtime> runtime;
    int saved = 0;
};

TEST_F(TutorialManagerTest, TheStoredStepSelectsItsRow) {
    const struct {
        int stored;
        TutorialType type;
        int id;
    } cases[] = {
        {-4, TutorialType::Play, 1},      {0, TutorialType::Play, 1},    {1, TutorialType::Play, 1},
        {2, TutorialType::ObsHit, 2},     {3, TutorialType::PowerUp, 4},  // no row 3: the next row
        {99, TutorialType::Completed, 5},  // past the table: completed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case begins on step 1 and is then moved by SetTur: -4 and 0 land on the first row,
        // 3 on row 4, and 99 on the last.
        TutorialManager& tutorial = Manager(1);
        tutorial.SetTur(c.stored);
        EXPECT_EQ(tutorial.GetCurTutorialType(), c.type);
        // Stops here when there is no row, as the next line reads through it.
        ASSERT_TRUE(tutorial.curSub);
        EXPECT_EQ(tutorial.curSub->id, c.id);
    }
}

TEST_F(TutorialManagerTest, StepsAdvanceOverGapsAndStopAtCompleted) {
    TutorialManager& tutorial = Manager(2);
    tutorial.NextTutorial();
    EXPECT_EQ(tutorial.GetCurTutorialType(), TutorialType::PowerUp);
    // From 2 the step becomes 4, the id of the next row, not 3.
    EXPECT_EQ(GameData::TutorialPro, 4) << "the gap is stepped over, never looped";
    tutorial.NextTutorial();
    EXPECT_EQ(tutorial.GetCurTutorialType(), TutorialType::Completed);
    for (int i = 0; i < 3; ++i) {
        tutorial.NextTutorial();
    }
    EXPECT_EQ(tutorial.GetCurTutorialType(), TutorialType::Completed);
    EXPECT_EQ(GameData::TutorialPro, 5);
    // On the last row the advance changes nothing, so 5 is what gets stored.
    tutorial.AdvanceAndStore();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TutorialPro"), 5);
}

TEST_F(TutorialManagerTest, CompletedStepsAreThoseBeforeTheCurrentOne) {
    // On step 4 the rows with ids 1 and 2 lie behind. The current row does not count as completed.
    TutorialManager& tutorial = Manager(4);
    EXPECT_TRUE(tutorial.IsCompleted(TutorialType::Play));
    EXPECT_TRUE(tutorial.IsCompleted(TutorialType::ObsHit));
    EXPECT_FALSE(tutorial.IsCompleted(TutorialType::PowerUp));
    EXPECT_FALSE(tutorial.IsCompleted(TutorialType::Magnet)) << "not in the table";
    // Back on step 1 there is no earlier row, so even the first type is open again.
    tutorial.ResetTur();
    EXPECT_EQ(GameData::TutorialPro, 1);
    EXPECT_FALSE(tutorial.IsCompleted(TutorialType::Play));
}

}  // namespace tutorial_manager_test
}  // namespace game::test
