/*
 * Drives simple screens through the panel manager and checks the time scale, the panel stack and
 * the HUD once a close button is tapped. The fixture loads the tables, starts the pool and the run
 * controller, then empties the stack so that counts start from zero. A tap enters through the
 * runtime's input, and its press and release each need an event system tick followed by a frame.
 * One test writes its own screen template to see what is logged for a title that has nowhere to
 * go.
 */
#include "game/ui/SimplePanel.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "game/GameContent.h"
#include "game/core/LogCapture.h"
#include "game/core/PoolManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"

namespace game {
namespace simple_panel_test {

// The HUD the simple screens return to works with the run controller, the advertising facade
// and the tables: they are started first, as the play scene does, and what the controller
// opened is closed again.
class SimplePanelTest : public test::PanelTest {
protected:
    void SetUp() override {
        test::PanelTest::SetUp();
        std::string error;
        // A failed load ends SetUp here and the test body is skipped, with the load error in the
        // output.
        ASSERT_TRUE(SetUpContent(test::GameContent(), tables, &error)) << error;
        runtime->CreateGameObject("PoolManager").AddComponent<PoolManager>();
        GameManager::Instance();
        runtime->Frame(1.f / 60.f);
        UIPanelManager::PopAllPanel();
        events.emplace(*runtime);
    }
    void TearDown() override {
        // The event system was built on the runtime, so it goes before the base class tears down.
        events.reset();
        test::PanelTest::TearDown();
        // The tables are a member of the fixture and end with it, so GameTable must not keep using
        // them into the next test.
        GameTable::UseTables(nullptr);
    }

    // A finger press and release on the middle of the object, one frame each.
    void Tap(const engine::GameObject& target) {
        const glm::vec2 point = engine::ScreenCenter(*target.GetComponent<engine::RectTransform>());
        runtime->input().PointerDown(point);
        Step();
        runtime->input().PointerUp(point);
        Step();
    }
    void Step() {
        events->Tick();
        runtime->Frame(1.f / 60.f);
    }

    Tables tables;
    const test::ContentRoot content{test::GameContent()};
    std::optional<engine::EventSystem> events;
};

TEST_F(SimplePanelTest, CloseButtonsHideOrGoBackToTheHud) {
    const struct {
        UIPanelType panel;
        bool overHud;  // opened over the HUD rather than alone
        const char* button;
        float timeScaleWhileOpen;
        // SoldierX2Panel is only hidden by its button: it and the HUD both stay on the stack,
        // which gives 2 with the hidden panel on top. The shop screens leave the stack, which
        // gives 1 with the HUD on top.
        int panelsAfterClose;
        UIPanelType topAfterClose;
    } cases[] = {
        {UIPanelType::SoldierX2Panel, true, "Window/m_Btn_close", 0.f, 2,
         UIPanelType::SoldierX2Panel},
        {UIPanelType::ShopPanel2, true, "SafeArea/m_Btn_close", 1.f, 1, UIPanelType::GamePanel},
        {UIPanelType::ShopPanel, true, "SafeArea/m_Btn_close", 1.f, 1, UIPanelType::GamePanel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(UIPanelTypeName(c.panel)));
        // The first case leaves its hidden panel on the stack, which would raise the counts of the
        // next one.
        UIPanelManager::PopAllPanel();
        if (c.overHud) {
            UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
        }
        BasePanel* const panel = UIPanelManager::PushPanel(c.panel, UIPanelLayer::Middle_1);
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScaleWhileOpen);
        const engine::GameObject* const button = panel->gameObject().Find(c.button);
        ASSERT_NE(button, nullptr);

        Tap(*button);
        EXPECT_FALSE(panel->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(UIPanelManager::GetActivePanelCount(), c.panelsAfterClose);
        EXPECT_EQ(UIPanelManager::GetTopPanel(), UIPanelManager::GetPanelNoIns(c.topAfterClose));
        const BasePanel* const hud = UIPanelManager::GetPanelNoIns(UIPanelType::GamePanel);
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->gameObject().activeSelf());
    }
}

TEST_F(SimplePanelTest, APanelThatDoesNotPauseLeavesTheTimeScaleAlone) {
    // 0.5 is neither the paused 0 nor the usual 1, so a panel that wrote either value would be
    // noticed.
    engine::Time::SetTimeScale(0.5f);
    BasePanel* const panel =
        UIPanelManager::PushPanel(UIPanelType::GuidePanel, UIPanelLayer::Middle_1);
    ASSERT_NE(panel, nullptr);
    UIPanelManager::PopPanel();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(SimplePanelTest, ATitleWithNoTextToShowItIsReported) {
    const test::ScreenContent screens;
    // The template has a title but no child objects, so m_Txt_title cannot be found; the panel is
    // still made.
    screens.Write("GuidePanel", R"({"name": "GuidePanel", "components": [
        {"type": "RectTransform"}, {"type": "SimplePanel", "title": "新手引导"}]})");
    const test::LogCapture log;
    ASSERT_NE(UIPanelManager::PushPanel(UIPanelType::GuidePanel, UIPanelLayer::Middle_1), nullptr);
    EXPECT_THAT(test::Joined(log.lines()), testing::HasSubstr("no m_Txt_title to show the title"));
}

}  // namespace simple_panel_test
}  // namespace game
