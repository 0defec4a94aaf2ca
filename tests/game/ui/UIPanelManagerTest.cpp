/*
 * Checks the panel manager's stack, its register of panels already made and the order of the
 * OnEnter, OnPause, OnResume and OnExit calls, using small probe screens. SetUp writes a template
 * for each probe, pushing one makes a panel from it, and the calls it received are read back
 * through PanelCalls. Tests interested in a single step clear that list after their preparing
 * pushes. Others cover panels that cannot be made, preloaded templates, the canvas with its
 * layers, and what remains after the runtime ends or the manager is disposed.
 */
#include "game/ui/UIPanelManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LogCapture.h"

namespace game {
namespace ui_panel_manager_test {

using test::PanelCalls;
using testing::ElementsAre;
using testing::HasSubstr;

// The position (12, 34) is not zero, so a panel that lost its placement when put into its
// container would fail the first test.
constexpr const char* kProbeTemplate = R"({
    "name": "%s",
    "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200], "anchoredPosition": [12, 34]},
        {"type": "ProbePanel"}]})";

std::string ProbeTemplate(const std::string& name) {
    std::string json = kProbeTemplate;
    // The 2 is the length of the marker. The marker has to be in the template, because replace
    // throws when find returns npos.
    json.replace(json.find("%s"), 2, name);
    return json;
}

class UIPanelManagerTest : public test::PanelTest {
protected:
    void SetUp() override {
        test::PanelTest::SetUp();
        for (const char* name : {"GamePanel", "ShopPanel", "WinPanel", "OfflinePanel"}) {
            content.Write(name, ProbeTemplate(name));
        }
        // This root has a RectTransform but no panel component, which makes it the template that
        // loads and is still refused.
        content.Write("FailPanel", R"({"name": "FailPanel", "components": [
            {"type": "RectTransform"}]})");
    }

    test::ScreenContent content;
};

TEST_F(UIPanelManagerTest, PushCreatesThePanelInItsLayerKeepingItsPlacementAndEntersIt) {
    BasePanel* const panel =
        UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->trans().parent(), Container("Middle_1"));
    const auto* rect = panel->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(12, 34));
    EXPECT_TRUE(panel->gameObject().activeInHierarchy());
    // OnEnter alone is expected: with an empty stack there is no earlier top to pause.
    EXPECT_THAT(PanelCalls(), ElementsAre("GamePanel:OnEnter"));
    EXPECT_EQ(UIPanelManager::GetTopPanel(), panel);
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 1);
}

TEST_F(UIPanelManagerTest, GetPanelCreatesAHiddenPanelWithoutPushingIt) {
    EXPECT_EQ(UIPanelManager::GetPanelNoIns(UIPanelType::ShopPanel), nullptr);
    EXPECT_FALSE(UIPanelManager::UIIsOpened(UIPanelType::ShopPanel));

    BasePanel* const panel =
        UIPanelManager::GetPanel(UIPanelType::ShopPanel, UIPanelLayer::Middle_0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->trans().parent(), Container("Middle_0"));
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(PanelCalls().empty());
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 0);
    EXPECT_EQ(UIPanelManager::GetPanelNoIns(UIPanelType::ShopPanel), panel);
    // UIIsOpened tells whether the panel has been made, not whether it is visible: it is true here
    // for an inactive panel that is not on the stack.
    EXPECT_TRUE(UIPanelManager::UIIsOpened(UIPanelType::ShopPanel));
}

TEST_F(UIPanelManagerTest, PushingThePanelOnTopAgainPausesAndEntersIt) {
    BasePanel* const game =
        UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    EXPECT_EQ(UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1), game);
    // A push pauses the current top and then enters the pushed panel, even when they are the same
    // one. The panel is not stacked twice, so the count stays 1.
    EXPECT_THAT(PanelCalls(),
                ElementsAre("GamePanel:OnEnter", "GamePanel:OnPause", "GamePanel:OnEnter"));
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 1);
}

TEST_F(UIPanelManagerTest, PushingAPanelBelowTheTopEntersItWithoutMovingIt) {
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    BasePanel* const shop =
        UIPanelManager::PushPanel(UIPanelType::ShopPanel, UIPanelLayer::Middle_1);
    // Drops the calls of the two preparing pushes, so the list below holds the third push alone.
    PanelCalls().clear();

    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    EXPECT_THAT(PanelCalls(), ElementsAre("ShopPanel:OnPause", "GamePanel:OnEnter"));
    // The stack is still GamePanel, ShopPanel. The panel entered last is therefore not the top
    // one, and the top one has been paused.
    EXPECT_EQ(UIPanelManager::GetTopPanel(), shop);
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 2);
}

TEST_F(UIPanelManagerTest, APanelStaysRegisteredAfterItIsClosed) {
    BasePanel* const shop =
        UIPanelManager::PushPanel(UIPanelType::ShopPanel, UIPanelLayer::Middle_1);
    UIPanelManager::PopPanel();
    EXPECT_FALSE(shop->gameObject().activeSelf());
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 0);
    // Closing takes the panel off the stack and hides it, but its entry and object remain, so
    // later lookups return the same pointer. WinPanel below was never made and gives false.
    EXPECT_TRUE(UIPanelManager::UIIsOpened(UIPanelType::ShopPanel));
    EXPECT_EQ(UIPanelManager::GetPanelNoIns(UIPanelType::ShopPanel), shop);
    EXPECT_FALSE(UIPanelManager::UIIsOpened(UIPanelType::WinPanel));
}

TEST_F(UIPanelManagerTest, PopAllExitsEveryPanelTopFirstResumingEachNewTop) {
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    UIPanelManager::PushPanel(UIPanelType::ShopPanel, UIPanelLayer::Middle_1);
    UIPanelManager::PushPanel(UIPanelType::WinPanel, UIPanelLayer::Middle_1);
    PanelCalls().clear();

    UIPanelManager::PopAllPanel();
    // Each pop exits the top and resumes the panel beneath before that one is popped in its turn.
    // From GamePanel, ShopPanel, WinPanel this gives five calls: three exits, and two resumes
    // because nothing lies under GamePanel.
    EXPECT_THAT(PanelCalls(),
                ElementsAre("WinPanel:OnExit", "ShopPanel:OnResume", "ShopPanel:OnExit",
                            "GamePanel:OnResume", "GamePanel:OnExit"));
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 0);
    EXPECT_EQ(UIPanelManager::GetTopPanel(), nullptr);

    PanelCalls().clear();
    // With the stack already empty, both ways of popping do nothing and call no panel.
    UIPanelManager::PopPanel();
    UIPanelManager::PopAllPanel();
    EXPECT_TRUE(PanelCalls().empty());
}

TEST_F(UIPanelManagerTest, GetPanelOnAnotherLayerReturnsTheExistingPanelInItsFirstContainer) {
    BasePanel* const game =
        UIPanelManager::GetPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    // The layer counts only when the panel is first made. Asking again with Front, or pushing with
    // Later, returns the same panel where it already is.
    EXPECT_EQ(UIPanelManager::GetPanel(UIPanelType::GamePanel, UIPanelLayer::Front), game);
    EXPECT_EQ(UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Later), game);
    EXPECT_EQ(game->trans().parent(), Container("Middle_1"));
    // Looks for panels instead of expecting no children, so the container may hold other objects.
    for (const engine::Transform* child : Container("Front")->children()) {
        EXPECT_EQ(child->gameObject().GetComponent<BasePanel>(), nullptr) << "no panel in Front";
    }
}

TEST_F(UIPanelManagerTest, APanelThatCannotBeMadeIsNullWithAnError) {
    // One row for each cause: a template SetUp does not write, a template without a panel
    // component, a layer value with no container, and a number that is no panel type.
    const struct {
        UIPanelType type;
        UIPanelLayer layer;
        const char* error;
    } cases[] = {
        {UIPanelType::CampPanel, UIPanelLayer::Middle_1,
         "no screen template \"UIPanel/CampPanel\" for CampPanel"},
        {UIPanelType::FailPanel, UIPanelLayer::Middle_1,
         "root of screen template \"UIPanel/FailPanel\" has no panel component"},
        {UIPanelType::WinPanel, static_cast<UIPanelLayer>(9), "no layer container"},
        {static_cast<UIPanelType>(14), UIPanelLayer::Middle_1, "14 is not a panel type"},
    };
    // A good panel is on the stack first, so a failed push that displaced it or left an empty
    // entry would change the top or the count.
    BasePanel* const game =
        UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const test::LogCapture log;
        EXPECT_EQ(UIPanelManager::PushPanel(c.type, c.layer), nullptr);
        EXPECT_THAT(test::Joined(log.lines()), HasSubstr(c.error));
        EXPECT_FALSE(UIPanelManager::UIIsOpened(c.type));
        EXPECT_EQ(UIPanelManager::GetTopPanel(), game);
        EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 1);
    }
    // The copy of the template without a panel is not left behind.
    runtime->Frame(1.f / 60.f);
    // The one child left is GamePanel.
    EXPECT_EQ(Container("Middle_1")->childCount(), 1);
}

TEST_F(UIPanelManagerTest, APreloadedScreenIsMadeWithoutReadingItsTemplateAgain) {
    UIPanelManager::Preload(UIPanelType::WinPanel);
    // Preloading reads the template and nothing more: no panel is registered and no object is put
    // in the layer.
    EXPECT_FALSE(UIPanelManager::UIIsOpened(UIPanelType::WinPanel));
    EXPECT_EQ(Container("Middle_1")->childCount(), 0);
    // What is on disk now is not what the panel is made from.
    content.Write("WinPanel", "{ not json");
    const test::LogCapture log;
    BasePanel* const panel =
        UIPanelManager::PushPanel(UIPanelType::WinPanel, UIPanelLayer::Middle_1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gameObject().name(), "WinPanel");
    // An empty log shows that the spoiled file was not read, since a broken template is reported,
    // as the next test checks.
    EXPECT_TRUE(log.lines().empty()) << test::Joined(log.lines());
}

TEST_F(UIPanelManagerTest, ABrokenTemplateIsReportedAtItsPreloadAndItsPanelIsNotMade) {
    content.Write("WinPanel", "{ not json");
    {
        // The block ends this capture before the next one starts, so the message matched further
        // down comes from the push and not from the preload.
        const test::LogCapture log;
        UIPanelManager::Preload(UIPanelType::WinPanel);
        EXPECT_THAT(test::Joined(log.lines()), HasSubstr("WinPanel"));
    }
    const test::LogCapture log;
    EXPECT_EQ(UIPanelManager::PushPanel(UIPanelType::WinPanel, UIPanelLayer::Middle_1), nullptr);
    // After a failed preload the push reports the same error as for a template that does not
    // exist.
    EXPECT_THAT(test::Joined(log.lines()), HasSubstr("no screen template \"UIPanel/WinPanel\""));
    EXPECT_EQ(UIPanelManager::GetTopPanel(), nullptr);
}

TEST_F(UIPanelManagerTest, OnInitBindsTheCanvasItsFrontLayerAndTheUiCamera) {
    engine::Transform& canvas = UIPanelManager::Instance().CanvasTransform();
    EXPECT_EQ(canvas.gameObject().name(), "Canvas");
    EXPECT_EQ(canvas.parent()->gameObject().name(), "UIPanel");
    EXPECT_EQ(canvas.gameObject().scene(), &runtime->persistentScene());
    ASSERT_NE(UIPanelManager::GetFrontTranform(), nullptr);
    EXPECT_EQ(UIPanelManager::GetFrontTranform(), canvas.Find("Front"));
    ASSERT_NE(UIPanelManager::UICamera(), nullptr);
    EXPECT_EQ(UIPanelManager::UICamera()->gameObject().name(), "UICamera");

    // Later siblings draw over earlier ones: Front on top, then the layers in enum order.
    std::vector<int> drawOrder;
    for (const auto& [layer, name] : kUIPanelLayers) {
        drawOrder.push_back(canvas.Find(name)->GetSiblingIndex());
    }
    // Sorted when read backwards means the indices fall along the table: 2, 1, 0 passes and 0, 1,
    // 2 does not.
    EXPECT_TRUE(std::is_sorted(drawOrder.rbegin(), drawOrder.rend()))
        << testing::PrintToString(drawOrder);
}

TEST_F(UIPanelManagerTest, WithoutTheUiRootPanelsAreNullAndTheCanvasIsAnEmptyObject) {
    // The manager is reset and the new runtime gets no BuildUiRoot, so OnInit finds neither the UI
    // root nor its layers.
    UIPanelManager::ResetForTests();
    runtime.reset();
    runtime.emplace();
    const test::LogCapture log;
    UIPanelManager::OnInit();
    EXPECT_EQ(UIPanelManager::GetFrontTranform(), nullptr);
    EXPECT_EQ(UIPanelManager::UICamera(), nullptr);
    EXPECT_EQ(UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1), nullptr);
    // CanvasTransform returns a reference and so needs an object to refer to even without a UI
    // root.
    EXPECT_EQ(UIPanelManager::Instance().CanvasTransform().gameObject().name(), "Canvas");
    const std::string lines = test::Joined(log.lines());
    EXPECT_THAT(lines, HasSubstr("no active object \"UIPanel\""));
    EXPECT_THAT(lines, HasSubstr("no layer container \"Middle_1\""));
}

TEST_F(UIPanelManagerTest, PanelsOfAFinishedRuntimeAreForgottenAndMadeAgainInTheNext) {
    BasePanel* const first =
        UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    ASSERT_NE(first, nullptr);
    // ResetForTests is not called in this test, unlike the one above. From here on `first`
    // dangles, so it is not used again, nor compared with `second`, which could be given the same
    // address.
    runtime.reset();
    runtime.emplace();
    BuildUiRoot();

    EXPECT_EQ(UIPanelManager::GetTopPanel(), nullptr);
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 0);
    EXPECT_EQ(UIPanelManager::GetPanelNoIns(UIPanelType::GamePanel), nullptr);
    BasePanel* const second =
        UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->trans().parent(), Container("Middle_1"));
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 1);
}

TEST_F(UIPanelManagerTest, DisposeDestroysThePanelsAndForgetsThem) {
    BasePanel* const game =
        UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    // ShopPanel is made but never pushed, so emptying the stack alone would not be enough to
    // forget it.
    UIPanelManager::GetPanel(UIPanelType::ShopPanel, UIPanelLayer::Middle_1);
    // The Ref becomes null once the panel is destroyed, while the plain pointer would dangle and
    // could not be checked.
    const engine::Ref<BasePanel> held(game);
    UIPanelManager::Dispose();
    // The destruction is checked after a frame has run, not straight after Dispose.
    runtime->Frame(1.f / 60.f);

    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(Container("Middle_1")->childCount(), 0);
    EXPECT_FALSE(UIPanelManager::UIIsOpened(UIPanelType::GamePanel));
    EXPECT_FALSE(UIPanelManager::UIIsOpened(UIPanelType::ShopPanel));
    EXPECT_EQ(UIPanelManager::GetActivePanelCount(), 0);
    // The manager stays usable after Dispose: the next push makes the panel anew.
    EXPECT_NE(UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1), nullptr);
}

}  // namespace ui_panel_manager_test
}  // namespace game
