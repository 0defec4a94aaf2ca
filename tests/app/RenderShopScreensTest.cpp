#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"
#include "tests/app/RenderedGame.h"

namespace app {
namespace render_shop_screens_test {

// The shop, trial and pick screens drawn by the game's renderer in an offscreen window, over the
// lobby of level 5.
class RenderShopScreensTest : public test::RenderedGameTest {
protected:
    void SetUp() override {
        Boot({{"Level", 5},
              {"GameGold", 12'345},
              {"TraceTutorial", 1},
              {"TutorialPro", 99},
              {"SkinOwn_3", 1},
              {"SkinFrag_1_0", 39}});
    }

    // Opens the screen, lets it settle and draws a frame.
    game::BasePanel* Open(game::UIPanelType type) {
        game::BasePanel* const panel =
            game::UIPanelManager::PushPanel(type, game::UIPanelLayer::Middle_1);
        for (int i = 0; i < 10; ++i) {
            Step();
        }
        frame_ = Draw();
        Keep(std::string(game::UIPanelTypeName(type)) + ".png");
        return panel;
    }
    // Pixels inside a widget's rectangle that pass `test` (r, g, b).
    int Count(const game::BasePanel& panel, const char* widget,
              const std::function<bool(int, int, int)>& test) const {
        const engine::GameObject* const object = game::FindDescendant(panel.gameObject(), widget);
        EXPECT_NE(object, nullptr) << widget;
        if (!object) {
            return 0;
        }
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return frame_.Count(ToWindow(glm::vec2(corners[0])), ToWindow(glm::vec2(corners[2])),
                            [&test](auto rgb) { return test(rgb[0], rgb[1], rgb[2]); });
    }

    test::Frame frame_;
};

// The soldier's skins differ by body colour; these tell the ones shown here apart.
bool Blue(int r, int g, int b) {
    return b > 120 && b > r + 60 && b > g + 30;
}
bool Purple(int r, int g, int b) {
    return r > 70 && b > 100 && g + 40 < r && g + 40 < b;
}
bool Green(int r, int g, int b) {
    return g > 120 && g > r + 50 && g > b + 40;
}
bool Gold(int r, int g, int b) {
    return r > 200 && g > 150 && b < 110;
}
bool White(int r, int g, int b) {
    return r > 230 && g > 230 && b > 230;
}

TEST_F(RenderShopScreensTest, ThePageShopShowsTheTurnedSoldierItsSlotsAndItsPrice) {
    game::BasePanel* const shop = Open(game::UIPanelType::ShopPanel2);
    ASSERT_NE(shop, nullptr);
    // The starting skin's blue soldier stands in the preview, drawn in 3D; the world camera
    // leaves the preview figures out.
    EXPECT_GT(Count(*shop, "Preview", Blue), 1500);
    EXPECT_FALSE(engine::Camera::main()->DrawsLayer(engine::ModelView::kUiLayer));
    const engine::GameObject* const figure = game::FindDescendant(shop->gameObject(), "Skin0");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->layer(), engine::ModelView::kUiLayer);
    // The owned slot shows its portrait, the buy button its green and its white price.
    EXPECT_GT(Count(*shop, "m_Btn_select", Blue), 200);
    EXPECT_GT(Count(*shop, "m_Btn_buy", Green), 5000);
    EXPECT_GT(Count(*shop, "m_Txt_buyNum", White), 50);
    EXPECT_GT(Count(*shop, "GoldIcon", Gold), 300);
}

TEST_F(RenderShopScreensTest, TheFragmentShopShowsItsTabTilesAndPreview) {
    game::BasePanel* const shop = Open(game::UIPanelType::ShopPanel);
    ASSERT_NE(shop, nullptr);
    EXPECT_GT(Count(*shop, "Preview", Blue), 1500);
    EXPECT_GT(Count(*shop, "m_Img_bg1", Blue), 500) << "the first tab's portraits";
    EXPECT_GT(Count(*shop, "m_Btn_tab1", Gold), 2000) << "the selected tab's bright look";
}

TEST_F(RenderShopScreensTest, TheTrialShowsLevelFivesSkinInPurple) {
    game::BasePanel* const trial = Open(game::UIPanelType::SkinTryPanel);
    ASSERT_NE(trial, nullptr);
    const int purple = Count(*trial, "Preview", Purple);
    EXPECT_GT(purple, 1500);
    EXPECT_LT(Count(*trial, "Preview", Blue), purple / 10) << "not the starting skin";
    EXPECT_GT(Count(*trial, "m_Txt_name", Gold), 100);
    EXPECT_GT(Count(*trial, "m_Btn_get", Green), 5000);
}

TEST_F(RenderShopScreensTest, TheTreasureAndTheWeaponPickShowTheirChoices) {
    game::BasePanel* const chest = Open(game::UIPanelType::TreasurePanel);
    ASSERT_NE(chest, nullptr);
    EXPECT_GT(Count(*chest, "m_Img_reward", [](int r, int g, int b) { return r + g + b > 300; }),
              2000);
    EXPECT_GT(Count(*chest, "m_Txt_reward", White), 50);
    EXPECT_GT(Count(*chest, "m_Btn_get", Green), 5000);
    game::UIPanelManager::ClosePanel(*chest);

    game::BasePanel* const pick = Open(game::UIPanelType::ArmSelectPanel);
    ASSERT_NE(pick, nullptr);
    for (const char* icon : {"m_Img_select1", "m_Img_select2", "m_Img_select3"}) {
        EXPECT_GT(Count(*pick, icon, [](int r, int g, int b) { return r + g + b > 300; }), 1500)
            << icon;
    }
    EXPECT_GT(Count(*pick, "m_Txt_select2", White), 50);
}

}  // namespace render_shop_screens_test
}  // namespace app
