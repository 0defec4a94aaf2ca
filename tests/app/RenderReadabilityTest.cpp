// Frames of levels 1 and 2 at 720x1280, played by the bot and drawn by the game's renderer: how
// wide the road stands, how tall a soldier, and where the labels go.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/bot/Bot.h"
#include "app/render/FrameRenderer.h"
#include "app/render/LabelLayout.h"
#include "app/sdl/SdlBackend.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/track/DoorTool.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIPanelManager.h"

namespace app {
namespace {

using game::GameState;

// The road is 6.4 wide; most of the screen's width at the squad.
constexpr float kRoadHalfWidth = 3.2f;
constexpr float kMinRoadShare = 0.6f;
constexpr float kMinSoldierPixels = 24.f;

class RenderReadabilityTest : public testing::TestWithParam<int> {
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
        std::string pattern = std::filesystem::temp_directory_path() / "squadrun-read-XXXXXX";
        dir_ = mkdtemp(pattern.data());
        engine::Backend::SetCurrent(window_.get());
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_);
        engine::PlayerPrefs::SetInt("Level", GetParam());
        engine::PlayerPrefs::SetInt("TutorialPro", 99);
        engine::PlayerPrefs::SetInt("TraceTutorial", 1);
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        bot_ = std::make_unique<bot::Bot>(3, false);
    }
    void TearDown() override {
        bot_.reset();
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
    // Asking the manager's accessor before the scene has made it would make a stray one.
    GameState State() const {
        const auto* manager = runtime_->FindObjectOfType<game::GameManager>();
        return manager ? manager->GameState : GameState::gameReady;
    }
    // Plays with the bot until `done` or the run ends.
    template <class Done>
    bool PlayUntil(Done done, int frames = 60 * 120) {
        for (int i = 0; i < frames && !bot_->finished(); ++i) {
            if (done()) {
                return true;
            }
            bot_->BeforeFrame(*runtime_);
            runtime_->Frame(1.f / 60.f);
        }
        return done();
    }
    static glm::vec2 Screen(const glm::vec3& world) {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    // The measures of one frame, drawn first.
    void CheckFrame(const std::string& what, bool countDrawn = true) {
        SCOPED_TRACE(what);
        renderer_->Render();
        game::PlayerController* squad = game::PlayerController::Instance();
        ASSERT_NE(squad, nullptr);
        const game::CharacterState* leader = squad->characterState.Get();
        ASSERT_NE(leader, nullptr);
        const glm::vec3 feet = leader->transform().position();
        const float share = (Screen(feet + glm::vec3(kRoadHalfWidth, -feet.y, 0.f)).x -
                             Screen(feet + glm::vec3(-kRoadHalfWidth, -feet.y, 0.f)).x) /
                            720.f;
        EXPECT_GE(share, kMinRoadShare) << "the road's share of the width at the squad";
        // The soldier's height: from its feet to the top of its head.
        float top = feet.y;
        std::vector<engine::MeshRenderer*> meshes;
        leader->gameObject().GetComponentsInChildren(meshes);
        for (const engine::MeshRenderer* mesh : meshes) {
            const glm::mat4 world = mesh->transform().localToWorldMatrix();
            const glm::vec3 up =
                world * glm::vec4(mesh->center + glm::vec3(0.f, mesh->size.y * 0.5f, 0.f), 1.f);
            top = std::max(top, up.y);
        }
        const float pixels = Screen({feet.x, top, feet.z}).y - Screen(feet).y;
        EXPECT_GE(pixels, kMinSoldierPixels) << "a soldier's height in pixels";
        // No two labels' boxes overlap, nor a label and the HUD.
        const auto& placed = renderer_->labelLayout().placed();
        const auto& hud = renderer_->labelLayout().hud();
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                EXPECT_FALSE(Overlap(placed[i], placed[j])) << i << " and " << j;
            }
            for (const engine::Rect& widget : hud) {
                EXPECT_FALSE(Overlap(placed[i], widget)) << "label " << i;
            }
        }
        // The squad's count is among the labels drawn.
        const engine::Transform* count = squad->soldierNumCanvas();
        ASSERT_NE(count, nullptr);
        if (countDrawn) {
            EXPECT_TRUE(Placed(Screen(count->position()))) << "the squad's count is drawn";
        }
        // The level label stands clear of the road's far end.
        const auto* hudPanel = dynamic_cast<game::GamePanel*>(
            game::UIPanelManager::GetPanelNoIns(game::UIPanelType::GamePanel));
        ASSERT_NE(hudPanel, nullptr);
        const auto corners = hudPanel->m_Txt_lv->gameObject()
                                 .GetComponent<engine::RectTransform>()
                                 ->GetWorldCorners();
        const glm::vec2 farEnd = Screen({0.f, 0.f, feet.z + 250.f});
        EXPECT_LT(farEnd.y, corners[0].y) << "the road's far end lies below the level label";
    }
    bool Placed(glm::vec2 point) const {
        for (const engine::Rect& box : renderer_->labelLayout().placed()) {
            if (box.Contains(point) || glm::distance(box.center(), point) < 4.f) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<SdlBackend> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::filesystem::path dir_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<bot::Bot> bot_;
    game::Tables tables_;
};

TEST_P(RenderReadabilityTest, RunGateAndFinaleFramesReadAtPhoneSize) {
    ASSERT_TRUE(PlayUntil([this] { return State() == GameState::gameRunning; }));
    PlayUntil([] { return false; }, 60 * 3);
    CheckFrame("run");
    // An authored gate close ahead: its label is drawn.
    const engine::GameObject* gate = nullptr;
    ASSERT_TRUE(PlayUntil([&gate, this] {
        std::vector<game::DoorTool*> gates;
        runtime_->FindObjectsOfType(gates);
        std::vector<const engine::GameObject*> all;
        for (const game::DoorTool* g : gates) {
            all.push_back(&g->gameObject());
        }
        for (const engine::GameObject* g : all) {
            const float z = g->transform().position().z;
            if (z > 12.f && z < 25.f) {
                gate = g;
                return true;
            }
        }
        return false;
    }));
    // As a gate passes over the squad its sign may take the count's place for a moment.
    CheckFrame("gate", false);
    std::vector<engine::TextMesh*> labels;
    gate->GetComponentsInChildren(labels);
    int shown = 0;
    int drawn = 0;
    for (const engine::TextMesh* label : labels) {
        if (label->enabled() && !label->text().empty()) {
            ++shown;
            drawn += Placed(Screen(label->transform().position())) ? 1 : 0;
        }
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(drawn, shown) << "the gate's labels are drawn";

    // The finale: the boss fight on even levels, the obstacle rows on odd ones.
    const GameState finale = GetParam() % 2 == 0 ? GameState::gameBossTime : GameState::gameObsTime;
    ASSERT_TRUE(PlayUntil([this, finale] { return State() == finale; }));
    PlayUntil([] { return false; }, 60 * 3);
    if (State() == finale) {
        CheckFrame(finale == GameState::gameBossTime ? "boss fight" : "finale");
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RenderReadabilityTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace app
