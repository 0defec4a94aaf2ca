/*
 * Checks the game's real screen templates against the code that opens them. The fixture starts the
 * tables, the pool and the run controller on a bare UI root, then the tests open screens through
 * UIPanelManager and read the resulting objects. One test goes from the panel table to the files
 * and another from the files back to the table, so a name present on one side alone fails. The
 * last test checks that the HUD reads the record afresh when it is entered.
 */
#include <algorithm>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "engine/core/Time.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "game/core/AssetsLoader.h"
#include "game/core/LogCapture.h"
#include "game/core/PoolManager.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/progression/TutorialManager.h"
#include "game/ui/GamePanel.h"
#include "game/ui/SimplePanel.h"

namespace game {
namespace screen_templates_test {

// Panels are looked up and pushed with the same layer, since the layer decides the container they
// are created under.
UIPanelLayer LayerOf(UIPanelType type) {
    return type == UIPanelType::TutorialPanel ? UIPanelLayer::Middle_0 : UIPanelLayer::Middle_1;
}

// The game's own screen templates from content/ui. The main and end screens work with the run
// controller, the advertising facade and the tables: they are started first, as the play scene
// does, and what the controller opened is closed again.
class ScreenTemplatesTest : public test::PanelTest {
protected:
    // The order matters: the base fixture creates the runtime that the pool object needs, and the
    // tables are loaded before the controller exists. The single frame lets the new components
    // start, so that whatever they open is there for PopAllPanel to close.
    void SetUp() override {
        test::PanelTest::SetUp();
        std::string error;
        ASSERT_TRUE(SetUpContent(test::GameContent(), tables, &error)) << error;
        runtime->CreateGameObject("PoolManager").AddComponent<PoolManager>();
        GameManager::Instance();
        runtime->Frame(1.f / 60.f);
        UIPanelManager::PopAllPanel();
    }
    // The tables are detached after the base has destroyed the runtime, so components still find
    // them while they are torn down, and before the tables member itself goes away.
    void TearDown() override {
        GameData::TraceTutorial = false;
        test::PanelTest::TearDown();
        GameTable::UseTables(nullptr);
    }

    Tables tables;
    // Being a member, it redirects resource loading before SetUp runs and puts the old root back
    // when the fixture is destroyed.
    const test::ContentRoot content{test::GameContent()};
};

TEST_F(ScreenTemplatesTest, EveryPanelTypeHasATemplateThatOpensAndClosesCleanly) {
    // The weapon pick's one-time hint is a screen of its own, over the pick.
    GameData::TraceTutorial = true;
    // Created after SetUp, so it collects what the loop logs and not the noise of starting the
    // game. A warning from any template fails the test at its end.
    const test::LogCapture log;
    for (const auto& [type, name] : kUIPanelTypes) {
        SCOPED_TRACE(std::string(name));
        // The first lookup must create the panel hidden; the push further down must then show this
        // same object instead of building a second one.
        BasePanel* const panel = UIPanelManager::GetPanel(type, LayerOf(type));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->gameObject().name(), name);
        EXPECT_EQ(panel->trans().parent(), Container(UIPanelLayerName(LayerOf(type))));
        EXPECT_FALSE(panel->gameObject().activeSelf());

        if (type == UIPanelType::TutorialPanel) {
            // The base fixture marks the tutorial as done with step 99, which would close this
            // screen at once.
            TutorialManager::Instance().SetTur(1);  // a completed tutorial closes its screen
        }
        EXPECT_EQ(UIPanelManager::PushPanel(type, LayerOf(type)), panel);
        EXPECT_TRUE(panel->gameObject().activeInHierarchy());
        if (const auto* simple = dynamic_cast<const SimplePanel*>(panel)) {
            EXPECT_FALSE(simple->title.empty());
            ASSERT_NE(simple->m_Txt_title, nullptr);
            EXPECT_EQ(simple->m_Txt_title->text(), simple->title);
        }
        // Runs one frame with the screen open, so that its first update is covered by the log
        // check too.
        runtime->Frame(1.f / 60.f);
        UIPanelManager::PopPanel();
        EXPECT_FALSE(panel->gameObject().activeSelf());
        // A screen that stops time while open has to release it on closing, or the next one would
        // open in a frozen game.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    }
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

// Catches stray or misspelled files, which the panel loop above cannot see because it starts from
// the table.
TEST_F(ScreenTemplatesTest, TheUiFolderHoldsOnlyPanelTemplatesAndTheUiRoot) {
    for (const auto& entry : std::filesystem::directory_iterator(test::ContentUi())) {
        const std::string stem = entry.path().stem().string();
        const bool isPanel =
            std::any_of(kUIPanelTypes.begin(), kUIPanelTypes.end(),
                        [&stem](const auto& member) { return member.second == stem; });
        EXPECT_TRUE(isPanel || stem == "UIRoot") << entry.path();
        EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
    }
    EXPECT_NE(AssetsLoader::Load<engine::Prefab>("UIPanel/UIRoot"), nullptr);
}

// Puts the progress record's gold and level back as they were.
class ProgressRestore {
public:
    // The daily cost is written after SetGold, so whatever the setter does to it is overwritten
    // with the saved value.
    ~ProgressRestore() {
        GameData::SetGold(gold_);
        GameData::DailyGoldCost = dailyGoldCost_;
        GameData::Level = level_;
    }

private:
    // The initialisers take the values at construction, so the object has to be declared before
    // the test changes them.
    int gold_ = GameData::Gold();
    int dailyGoldCost_ = GameData::DailyGoldCost;
    int level_ = GameData::Level;
};

TEST_F(ScreenTemplatesTest, TheHudShowsGoldAndLevelAsTheyAreOnEachEnter) {
    const ProgressRestore restore;
    GameData::SetGold(1234);
    GameData::Level = 3;
    auto* const hud = dynamic_cast<GamePanel*>(
        UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1));
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->m_Txt_gold, nullptr);
    ASSERT_NE(hud->m_Txt_lv, nullptr);
    EXPECT_EQ(hud->m_Txt_gold->text(), "1234");
    EXPECT_EQ(hud->m_Txt_lv->text(), "关卡 3");

    // Changes the record while the HUD is already built. The old pointer is checked after the
    // second push, so the same HUD object must have been entered again and refreshed.
    GameData::SetGold(5678);
    GameData::Level = 4;
    UIPanelManager::PushPanel(UIPanelType::OfflinePanel, UIPanelLayer::Middle_1);
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    EXPECT_EQ(hud->m_Txt_gold->text(), "5678");
    EXPECT_EQ(hud->m_Txt_lv->text(), "关卡 4");
}

}  // namespace screen_templates_test
}  // namespace game
