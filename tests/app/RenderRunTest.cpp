#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/render/FrameRenderer.h"
#include "app/render/scene/SceneCollector.h"
#include "app/sdl/SdlBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "game/GameContent.h"
#include "game/flow/GameTable.h"
#include "game/flow/RunStart.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/track/DoorTool.h"
#include "game/track/RoadManager.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "tests/app/RenderReadback.h"

namespace app {
namespace {

// A run of level 1 in an offscreen window (CPU rendering), drawn by the game's renderer.
class RenderRunTest : public testing::Test {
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
        std::string pattern = std::filesystem::temp_directory_path() / "squadrun-render-XXXXXX";
        dir_ = mkdtemp(pattern.data());
        engine::Backend::SetCurrent(window_.get());
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_);
        engine::PlayerPrefs::SetInt("Level", 1);
        engine::PlayerPrefs::SetInt("TutorialPro", 99);
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        for (int i = 0; i < 600 && !LobbyShown(); ++i) {
            Step();
        }
        ASSERT_TRUE(LobbyShown());
        game::StartRun(false);
        // The 3D scene is under test: the screens stay out of the picture.
        std::vector<engine::Canvas*> canvases;
        runtime_->FindObjectsOfType(canvases);
        for (engine::Canvas* canvas : canvases) {
            canvas->gameObject().SetActive(false);
        }
        squad_ = game::PlayerController::Instance();
        ASSERT_NE(squad_, nullptr);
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

    test::Frame Draw() {
        renderer_->Render();
        return test::ReadBack(*window_);
    }
    // Where a world point lands in the window's pixels.
    glm::ivec2 OnWindow(const glm::vec3& world) const {
        const glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        const PixelRect view = window_->viewport();
        return {view.x + static_cast<int>(screen.x * view.width / SdlBackend::kLogicalSize.x),
                view.y + static_cast<int>(screen.y * view.height / SdlBackend::kLogicalSize.y)};
    }
    // The nearest gate ahead, once it is 12 to 25 units away.
    game::DoorTool* GateAhead() {
        for (int i = 0; i < 60 * 30; ++i) {
            std::vector<game::DoorTool*> gates;
            runtime_->FindObjectsOfType(gates);
            for (game::DoorTool* gate : gates) {
                const float z = gate->transform().position().z;
                if (z > 12.f && z < 25.f) {
                    return gate;
                }
            }
            Step();
        }
        return nullptr;
    }

    std::unique_ptr<SdlBackend> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::filesystem::path dir_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;
    game::PlayerController* squad_ = nullptr;
};

TEST_F(RenderRunTest, AFrameOfARunShowsTheRoadTheSquadAndAGateLabel) {
    game::DoorTool* gate = GateAhead();
    ASSERT_NE(gate, nullptr) << "level 1 has a gate ahead in its first 30 s";
    Step();
    const test::Frame frame = Draw();

    // The road: a grey surface just ahead of the squad.
    const auto road = frame.Pixel(OnWindow({0.f, 0.f, 6.f}));
    EXPECT_NEAR(road[0], road[2], 40);
    EXPECT_GT(road[0], 40);
    EXPECT_LT(road[0], 170);

    // The squad: its leader's spot changes when the squad is hidden.
    const glm::vec3 leader = squad_->characterState->transform().position() + glm::vec3(0, 0.5f, 0);
    const long withSquad = frame.Brightness(OnWindow(leader), 3);
    squad_->gameObject().SetActive(false);
    const long withoutSquad = Draw().Brightness(OnWindow(leader), 3);
    squad_->gameObject().SetActive(true);
    EXPECT_GT(std::abs(withSquad - withoutSquad), 200) << "the leader is drawn at its place";

    // The gate's label: white text over the gate, gone when the label is switched off.
    auto* label = gate->gameObject().GetComponentInChildren<engine::TextMesh>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().empty());
    const glm::ivec2 at = OnWindow(label->transform().position());
    const int withLabel = Draw().WhitePixels(at, 10);
    label->SetEnabled(false);
    const int withoutLabel = Draw().WhitePixels(at, 10);
    EXPECT_GT(withLabel, withoutLabel + 20) << "the label \"" << label->text() << "\" is drawn";
}

TEST_F(RenderRunTest, AFrameAfterAHitShowsTheFlash) {
    const auto* melee = engine::Resources::Load<engine::Prefab>("Enemy/Melee");
    ASSERT_NE(melee, nullptr);
    engine::GameObject& enemy =
        engine::Instantiate(*melee, &game::RoadManager::Instance().transform());
    enemy.transform().SetPosition({-1.5f, 0.f, 14.f});
    auto* unit = enemy.GetComponent<game::CharacterState>();
    ASSERT_NE(unit, nullptr);
    unit->characterData.ChangeHp(1000);
    Step();
    ASSERT_TRUE(unit->bodyColor);
    const engine::MeshRenderer& mesh = *unit->bodyColor;
    // The brightness of the middle of the enemy's body, wherever the road has carried it.
    const auto body = [&] {
        const glm::vec3 centre =
            mesh.transform().localToWorldMatrix() * glm::vec4(mesh.center, 1.f);
        return Draw().Brightness(OnWindow(centre), 2);
    };
    const long before = body();
    unit->Hit(1, 2, false);
    const long flashed = body();
    EXPECT_GT(flashed, before + 300) << "the body turns white on the hit";
    for (int i = 0; i < 12; ++i) {
        Step();
    }
    EXPECT_LT(body(), flashed - 300) << "and back after 0.1 s";
}

}  // namespace
}  // namespace app
