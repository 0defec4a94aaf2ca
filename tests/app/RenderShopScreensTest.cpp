#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/render/FrameRenderer.h"
#include "app/sdl/SdlBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "game/data/GameData.h"
#include "game/flow/GameTable.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace app {
namespace {

// The shop, trial and pick screens drawn by the game's renderer in an offscreen window (CPU
// rendering), over the lobby of level 5. SQUAD_SCREEN_DIR, when set, receives a PNG of each.
class RenderShopScreensTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        window_ = SdlBackend::Create({}, &error);
        if (!window_) {
            GTEST_SKIP() << "no offscreen window here: " << error;
        }
        renderer_ = std::make_unique<FrameRenderer>(*window_);
        ASSERT_TRUE(renderer_->ok());
        std::string pattern = std::filesystem::temp_directory_path() / "squadrun-shop-XXXXXX";
        dir_ = mkdtemp(pattern.data());
        engine::Backend::SetCurrent(window_.get());
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_);
        engine::PlayerPrefs::SetInt("Level", 5);
        engine::PlayerPrefs::SetInt("GameGold", 12'345);
        engine::PlayerPrefs::SetInt("TraceTutorial", 1);
        engine::PlayerPrefs::SetInt("TutorialPro", 99);
        engine::PlayerPrefs::SetInt("SkinOwn_3", 1);
        engine::PlayerPrefs::SetInt("SkinFrag_1_0", 39);
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        for (int i = 0; i < 600 && !LobbyShown(); ++i) {
            Step();
        }
        ASSERT_TRUE(LobbyShown());
    }
    void TearDown() override {
        runtime_.reset();
        renderer_.reset();
        game::UIPanelManager::ResetForTests();
        game::GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
        window_.reset();
        if (!dir_.empty()) {
            std::filesystem::remove_all(dir_);
        }
    }

    static bool LobbyShown() {
        const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
        return top && top->gameObject().name() == "GamePanel";
    }
    void Step() { runtime_->Frame(1.f / 60.f); }

    // Opens the screen, lets it settle and draws a frame.
    game::BasePanel* Open(game::UIPanelType type) {
        game::BasePanel* const panel =
            game::UIPanelManager::PushPanel(type, game::UIPanelLayer::Middle_1);
        for (int i = 0; i < 10; ++i) {
            Step();
        }
        Draw(std::string(game::UIPanelTypeName(type)));
        return panel;
    }
    void Draw(const std::string& name) {
        renderer_->Render();
        glFinish();
        SDL_GL_GetDrawableSize(window_->window(), &width_, &height_);
        rgba_.resize(static_cast<std::size_t>(width_ * height_) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
        if (const char* const out = std::getenv("SQUAD_SCREEN_DIR")) {
            std::string error;
            EXPECT_TRUE(renderer_->Screenshot(std::filesystem::path(out) / (name + ".png"),
                                              {720, 1280}, error))
                << error;
        }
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
        const PixelRect view = window_->viewport();
        const auto toWindow = [&view](float x, float y) {
            return glm::ivec2(
                view.x + static_cast<int>(x * view.width / SdlBackend::kLogicalSize.x),
                view.y + static_cast<int>(y * view.height / SdlBackend::kLogicalSize.y));
        };
        const glm::ivec2 lo = toWindow(corners[0].x, corners[0].y);
        const glm::ivec2 hi = toWindow(corners[2].x, corners[2].y);
        int count = 0;
        for (int y = std::max(lo.y, 0); y < std::min(hi.y, height_); ++y) {
            for (int x = std::max(lo.x, 0); x < std::min(hi.x, width_); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
                count += test(rgba_[i], rgba_[i + 1], rgba_[i + 2]) ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<SdlBackend> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::filesystem::path dir_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;
    std::vector<std::uint8_t> rgba_;
    int width_ = 0;
    int height_ = 0;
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

}  // namespace
}  // namespace app
