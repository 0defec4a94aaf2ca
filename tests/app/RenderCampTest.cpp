#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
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
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "game/camp/CampingManager.h"
#include "game/camp/OfflinePanel.h"
#include "game/camp/Worker.h"
#include "game/flow/GameTable.h"
#include "game/ui/BasePanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/OptionsPanel.h"
#include "game/ui/UIPanelManager.h"
#include "tests/app/RenderReadback.h"

namespace app {
namespace {

// The lobby's camp, offline and settings screens drawn in an offscreen window (CPU rendering).
// With SQUAD_SCREENSHOT_DIR set, each test also leaves its picture there.
class RenderCampTest : public testing::Test {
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
        std::string pattern = std::filesystem::temp_directory_path() / "squadrun-camp-XXXXXX";
        dir_ = mkdtemp(pattern.data());
        engine::Backend::SetCurrent(window_.get());
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_);
        for (const auto& [key, value] :
             std::vector<std::pair<const char*, int>>{{"Level", 6},
                                                      {"TutorialPro", 2},
                                                      {"GameGold", 23'450},
                                                      {"CampLv", 3},
                                                      {"Food", 1'260},
                                                      {"Waste", 1'740},
                                                      {"CampGold", 386},
                                                      {"OfflineLv", 5},
                                                      {"OnlineTime", 6 * 3600 + 754}}) {
            engine::PlayerPrefs::SetInt(key, value);
        }
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        for (int i = 0; i < 600 && !TopIs("GamePanel"); ++i) {
            Step();
        }
        ASSERT_TRUE(TopIs("GamePanel"));
        hud_ = dynamic_cast<game::GamePanel*>(game::UIPanelManager::GetTopPanel());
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

    static bool TopIs(const std::string& name) {
        const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
        return top && top->gameObject().name() == name;
    }
    void Step() { runtime_->Frame(1.f / 60.f); }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
        }
    }
    void Tap(const engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        const auto corners =
            widget->gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        const glm::vec2 at{(corners[0].x + corners[2].x) * 0.5f,
                           (corners[0].y + corners[2].y) * 0.5f};
        runtime_->input().PointerDown(at);
        Step();
        runtime_->input().PointerUp(at);
        Step();
    }

    test::Frame Draw() {
        renderer_->Render();
        return test::ReadBack(*window_);
    }
    // Where a world point lands in the window's pixels (read back bottom-up).
    glm::ivec2 OnWindow(const glm::vec3& world) const {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        const PixelRect view = window_->viewport();
        return {view.x + static_cast<int>(screen.x * view.width / SdlBackend::kLogicalSize.x),
                view.y + static_cast<int>(screen.y * view.height / SdlBackend::kLogicalSize.y)};
    }
    // Where the middle of a screen widget lands in the window's pixels.
    glm::ivec2 OnWindow(const engine::Component& widget) const {
        const auto corners =
            widget.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        const glm::vec2 middle = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        const PixelRect view = window_->viewport();
        return {view.x + static_cast<int>(middle.x * view.width / SdlBackend::kLogicalSize.x),
                view.y + static_cast<int>(middle.y * view.height / SdlBackend::kLogicalSize.y)};
    }
    // The brightness around a widget, drawn with and without it.
    std::pair<long, long> WithAndWithout(const engine::Component& widget) {
        const long with = Draw().Brightness(OnWindow(widget), 6);
        widget.gameObject().SetActive(false);
        const long without = Draw().Brightness(OnWindow(widget), 6);
        widget.gameObject().SetActive(true);
        return {with, without};
    }
    // The brightness around an object's place, drawn with and without it.
    std::pair<long, long> WithAndWithout(engine::GameObject& object, const glm::vec3& at) {
        const long with = Draw().Brightness(OnWindow(at), 3);
        object.SetActive(false);
        const long without = Draw().Brightness(OnWindow(at), 3);
        object.SetActive(true);
        return {with, without};
    }
    void Keep(const std::string& name) const {
        if (const char* const out = std::getenv("SQUAD_SCREENSHOT_DIR")) {
            std::string error;
            EXPECT_TRUE(
                renderer_->Screenshot(std::filesystem::path(out) / name, {720, 1280}, error))
                << error;
        }
        std::string error;
        EXPECT_TRUE(renderer_->Screenshot(dir_ / name, {720, 1280}, error)) << error;
        EXPECT_GT(std::filesystem::file_size(dir_ / name), 10'000u);
    }

    std::unique_ptr<SdlBackend> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::filesystem::path dir_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;
    game::GamePanel* hud_ = nullptr;
};

TEST_F(RenderCampTest, TheCampShowsItsLevelsBuildingsAndItsWorkers) {
    Tap(hud_->m_Btn_camp.Get());
    ASSERT_TRUE(TopIs("CampPanel"));
    Seconds(4.0);  // the workers are on their way
    game::CampingManager& camp = game::CampingManager::Instance();
    engine::GameObject* house = camp.houseLvObjs.at(2).Get();
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->activeSelf()) << "level 3's house";
    EXPECT_FALSE(camp.houseLvObjs.at(1)->activeSelf());
    const auto [withHouse, withoutHouse] =
        WithAndWithout(*house, house->transform().position() + glm::vec3(0, 1, 0));
    EXPECT_GT(std::abs(withHouse - withoutHouse), 500) << "the house is drawn";

    std::vector<game::Worker*> workers;
    runtime_->FindObjectsOfType(workers);
    ASSERT_EQ(workers.size(), 2u);
    for (game::Worker* worker : workers) {
        const auto [with, without] = WithAndWithout(
            worker->gameObject(), worker->transform().position() + glm::vec3(0, 0.4f, 0));
        EXPECT_GT(std::abs(with - without), 200) << worker->gameObject().name() << " is drawn";
    }
    Draw();
    Keep("camp.png");
}

TEST_F(RenderCampTest, TheOfflinePanelShowsItsTimerGoldAndChests) {
    Tap(hud_->m_Btn_offline.Get());
    ASSERT_TRUE(TopIs("OfflinePanel"));
    auto* offline = dynamic_cast<game::OfflinePanel*>(game::UIPanelManager::GetTopPanel());
    ASSERT_NE(offline, nullptr);
    Step();
    // Six hours at offline level 5: hours 1 to 4 give copper, 5 and 6 copper or silver.
    EXPECT_GE(offline->_copperCount, 4);
    EXPECT_EQ(offline->_goldCount, 0);
    EXPECT_EQ(offline->m_Txt_time->text().substr(0, 2), "6:");
    EXPECT_EQ(offline->m_Txt_maxH->text(), "Maximum: 9H");
    for (const auto& box : {offline->m_Img_box1, offline->m_Img_box2, offline->m_Img_box3}) {
        ASSERT_TRUE(box->gameObject().activeInHierarchy()) << "all three kinds at level 5";
        const auto [with, without] = WithAndWithout(*box);
        EXPECT_GT(std::abs(with - without), 2000) << box->gameObject().name() << " is drawn";
    }
    const auto [withGold, withoutGold] = WithAndWithout(*offline->m_Txt_gold);
    EXPECT_GT(std::abs(withGold - withoutGold), 2000) << "the gold to claim is drawn";
    Draw();
    Keep("offline.png");
}

TEST_F(RenderCampTest, TheOptionsPanelShowsItsSwitches) {
    Tap(hud_->m_Btn_setting.Get());
    ASSERT_TRUE(TopIs("OptionsPanel"));
    auto* options = dynamic_cast<game::OptionsPanel*>(game::UIPanelManager::GetTopPanel());
    ASSERT_NE(options, nullptr);
    for (const auto& on : {options->m_Btn_soundOn1, options->m_Btn_soundOn2}) {
        const auto [with, without] = WithAndWithout(*on);
        EXPECT_GT(std::abs(with - without), 2000) << on->gameObject().name() << " is drawn";
    }
    // Switched off, the other picture of the pair stands in the same place.
    Tap(options->m_Btn_soundOn2.Get());
    const long off = Draw().Brightness(OnWindow(*options->m_Btn_soundOff2), 6);
    Tap(options->m_Btn_soundOff2.Get());
    const long on = Draw().Brightness(OnWindow(*options->m_Btn_soundOn2), 6);
    EXPECT_NE(off, on);
    Draw();
    Keep("options.png");
}

}  // namespace
}  // namespace app
