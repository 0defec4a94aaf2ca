#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/render/FrameRenderer.h"
#include "app/sdl/SdlBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "game/flow/GameTable.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "tests/app/RenderReadback.h"

namespace app::test {

// The real game in an offscreen window (CPU rendering), booted on a fresh data folder and drawn
// by the game's renderer. A test stores what its save holds, boots to the lobby, steps frames,
// taps widgets and reads back what was drawn. Without an offscreen window the test is skipped.
// With SQUAD_SCREENSHOT_DIR set, the pictures a test keeps are left there too.
class RenderedGameTest : public testing::Test {
protected:
    using Stored = std::vector<std::pair<std::string, int>>;

    // Boots the game on a save holding `stored` and waits for the lobby. The random generator
    // starts from the same seed every time, so that a frame never depends on the tests before.
    void Boot(const Stored& stored) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        window_ = SdlBackend::Create({}, &error);
        if (!window_) {
            GTEST_SKIP() << "no offscreen window here: " << error;
        }
        renderer_ = std::make_unique<FrameRenderer>(*window_);
        ASSERT_TRUE(renderer_->ok());
        std::string pattern = std::filesystem::temp_directory_path() / "squadrun-render-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::Backend::SetCurrent(window_.get());
        engine::Random::InitState(1);
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_);
        for (const auto& [key, value] : stored) {
            engine::PlayerPrefs::SetInt(key, value);
        }
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        for (int i = 0; i < 600 && !TopIs("GamePanel"); ++i) {
            Step();
        }
        ASSERT_TRUE(TopIs("GamePanel"));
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
    // A finger down and up on the widget's centre, a frame each.
    void Tap(const engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        const glm::vec2 at = Centre(*widget);
        runtime_->input().PointerDown(at);
        Step();
        runtime_->input().PointerUp(at);
        Step();
    }

    // Draws the frame as the game's window does.
    void Render() {
        renderer_->SetLabelPassingEffects(game::UIPanelManager::GetFrontTranform());
        renderer_->Render();
    }
    // Draws the frame and reads it back.
    Frame Draw() {
        Render();
        return ReadBack(*window_);
    }

    // Where a world point, or the middle of a screen widget, lands in the window's pixels
    // (read back bottom-up).
    glm::ivec2 OnWindow(const glm::vec3& world) const {
        return ToWindow(glm::vec2(engine::Camera::main()->WorldToScreenPoint(world)));
    }
    glm::ivec2 OnWindow(const engine::Component& widget) const { return ToWindow(Centre(widget)); }
    // The window's pixels from the screen's (the game's 720x1280), letterbox included.
    glm::ivec2 ToWindow(glm::vec2 screen) const {
        const PixelRect view = window_->viewport();
        return {view.x + static_cast<int>(screen.x * view.width / SdlBackend::kLogicalSize.x),
                view.y + static_cast<int>(screen.y * view.height / SdlBackend::kLogicalSize.y)};
    }

    // Writes the frame drawn last as a 720x1280 PNG into the test's folder (and into
    // SQUAD_SCREENSHOT_DIR when set), as --screenshot does.
    void Keep(const std::string& name) const {
        std::string error;
        if (const char* const out = std::getenv("SQUAD_SCREENSHOT_DIR")) {
            EXPECT_TRUE(
                renderer_->Screenshot(std::filesystem::path(out) / name, {720, 1280}, error))
                << error;
        }
        EXPECT_TRUE(renderer_->Screenshot(dir_ / name, {720, 1280}, error)) << error;
        EXPECT_GT(std::filesystem::file_size(dir_ / name), 10'000u) << name;
    }

    std::unique_ptr<SdlBackend> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::filesystem::path dir_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;

private:
    static glm::vec2 Centre(const engine::Component& widget) {
        const auto corners =
            widget.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }
};

}  // namespace app::test
