// Frames of levels 1 and 2 at 720x1280, played by the bot and drawn by the game's renderer: how
// wide the road stands, how tall a soldier, and where the labels go.
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/Bot.h"
#include "app/render/LabelLayout.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/track/DoorTool.h"
#include "game/track/ObsTool.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIPanelManager.h"
#include "tests/app/RenderedGame.h"

namespace app {
namespace render_readability_test {

using game::GameState;

// The road is 6.4 wide; most of the screen's width at the squad.
constexpr float kRoadHalfWidth = 3.2f;
constexpr float kMinRoadShare = 0.6f;
constexpr float kMinSoldierPixels = 24.f;
// Closer than this the gate stands among the soldiers, its sign over the camera's view of them.
constexpr float kGateNear = 0.5f;
// Letters this tall are read on a phone; the rows far down the road, smaller, are read as they
// come closer.
constexpr float kReadablePixels = 12.f;

class RenderReadabilityTest : public test::RenderedGameTest,
                              public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Boot({{"Level", GetParam()}, {"TutorialPro", 99}, {"TraceTutorial", 1}});
        bot_ = std::make_unique<bot::Bot>(3);
    }
    void TearDown() override {
        bot_.reset();
        RenderedGameTest::TearDown();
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
            Step();
        }
        return done();
    }
    static glm::vec2 Screen(const glm::vec3& world) {
        return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world));
    }
    // The measures of one frame, drawn first; the picture is kept under `what`.
    void CheckFrame(const std::string& what) {
        SCOPED_TRACE(what);
        Render();
        Keep("read-" + std::to_string(GetParam()) + "-" + what + ".png");
        CheckScale();
        CheckLabels();
    }
    // The road's share of the width at the squad and a soldier's height.
    void CheckScale() const {
        const game::PlayerController* squad = game::PlayerController::Instance();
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
    }
    // No two labels overlap, nor a label and the HUD; the squad's count is drawn, and the level
    // label stands clear of the road's far end.
    void CheckLabels() const {
        game::PlayerController* squad = game::PlayerController::Instance();
        ASSERT_NE(squad, nullptr);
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
        const engine::Transform* canvas = squad->soldierNumCanvas();
        ASSERT_NE(canvas, nullptr);
        const auto* count = canvas->gameObject().GetComponentInChildren<engine::TextMesh>();
        ASSERT_NE(count, nullptr);
        EXPECT_TRUE(Drawn(*count)) << "the squad's count " << count->text() << " is drawn";
        // The level label stands clear of the road's far end.
        const auto* hudPanel = dynamic_cast<game::GamePanel*>(
            game::UIPanelManager::GetPanelNoIns(game::UIPanelType::GamePanel));
        ASSERT_NE(hudPanel, nullptr);
        const auto corners = hudPanel->m_Txt_lv->gameObject()
                                 .GetComponent<engine::RectTransform>()
                                 ->GetWorldCorners();
        const glm::vec2 farEnd =
            Screen({0.f, 0.f, squad->characterState->transform().position().z + 250.f});
        EXPECT_LT(farEnd.y, corners[0].y) << "the road's far end lies below the level label";
    }
    // Every label the gate shows is drawn.
    void CheckGateLabels(const game::DoorTool& gate) const {
        std::vector<engine::TextMesh*> labels;
        gate.gameObject().GetComponentsInChildren(labels);
        int shown = 0;
        for (const engine::TextMesh* label : labels) {
            if (label->enabled() && !label->text().empty()) {
                ++shown;
                EXPECT_TRUE(Drawn(*label)) << "the gate's label " << label->text();
            }
        }
        EXPECT_GT(shown, 0);
    }
    // The nearest gate whose distance ahead lies between near and far.
    const game::DoorTool* GateBetween(float near, float far) const {
        std::vector<game::DoorTool*> gates;
        runtime_->FindObjectsOfType(gates);
        const game::DoorTool* best = nullptr;
        for (const game::DoorTool* gate : gates) {
            const float z = gate->transform().position().z;
            if (z > near && z < far && (!best || z < best->transform().position().z)) {
                best = gate;
            }
        }
        return best;
    }
    // Every wall's number in view is drawn: what each row of the finale takes to break. How many
    // were in view.
    int CheckWallLabels() const {
        std::vector<game::ObsTool*> walls;
        runtime_->FindObjectsOfType(walls);
        int shown = 0;
        for (const game::ObsTool* wall : walls) {
            const engine::TextMesh* label = wall->obsTextNum.Get();
            if (label != nullptr && InView(*label)) {
                ++shown;
                EXPECT_TRUE(Drawn(*label)) << "the wall's number " << label->text();
            }
        }
        return shown;
    }
    // The scene offered the label this frame, tall enough to be read, at a point on the screen
    // clear of the HUD's widgets.
    bool InView(const engine::TextMesh& label) const {
        const glm::vec2 point = Screen(label.transform().position());
        const auto& hud = renderer_->labelLayout().hud();
        const std::span<const ScreenLabel> labels = renderer_->labels();
        return engine::Rect{{0.f, 0.f}, {720.f, 1280.f}}.Contains(point) &&
               std::none_of(
                   hud.begin(), hud.end(),
                   [point](const engine::Rect& widget) { return widget.Contains(point); }) &&
               std::any_of(labels.begin(), labels.end(), [&](const ScreenLabel& screen) {
                   return Readable(screen) && Shows(screen, label, point);
               });
    }
    // The label was drawn this frame (where it stands, or moved down by the layout).
    bool Drawn(const engine::TextMesh& label) const {
        const glm::vec2 point = Screen(label.transform().position());
        const std::span<const ScreenLabel> labels = renderer_->labels();
        const auto drawn = renderer_->drawnLabels();
        return std::any_of(drawn.begin(), drawn.end(), [&](const auto& placed) {
            return Shows(labels[placed.first], label, point);
        });
    }
    static bool Shows(const ScreenLabel& screen, const engine::TextMesh& label, glm::vec2 point) {
        return screen.text == label.text() && glm::distance(screen.position, point) < 0.5f;
    }
    static bool Readable(const ScreenLabel& screen) { return screen.pixelSize >= kReadablePixels; }

    std::unique_ptr<bot::Bot> bot_;
};

TEST_P(RenderReadabilityTest, RunGateAndFinaleFramesReadAtPhoneSize) {
    ASSERT_TRUE(PlayUntil([this] { return State() == GameState::gameRunning; }));
    PlayUntil([] { return false; }, 60 * 3);
    CheckFrame("run");
    // The first authored gate, from 25 units ahead until it reaches the squad: its labels are
    // drawn all the way, and so is the squad's count, under the sign as the sign sweeps down.
    const game::DoorTool* gate = nullptr;
    ASSERT_TRUE(PlayUntil([&gate, this] {
        gate = GateBetween(12.f, 25.f);
        return gate != nullptr;
    }));
    CheckFrame("gate");
    const engine::Ref<const game::DoorTool> followed(gate);
    int closeFrames = 0;
    for (int frame = 0; frame < 60 * 10 && followed && !bot_->finished(); ++frame) {
        const float ahead = followed->transform().position().z;
        if (ahead < kGateNear) {
            break;
        }
        if (frame % 4 == 0) {
            SCOPED_TRACE("the gate " + std::to_string(ahead) + " ahead");
            Render();
            CheckLabels();
            CheckGateLabels(*followed);
            if (ahead < 14.f && ++closeFrames == 1) {
                Keep("read-" + std::to_string(GetParam()) + "-gate-close.png");
            }
        }
        bot_->BeforeFrame(*runtime_);
        Step();
    }
    EXPECT_GT(closeFrames, 5) << "frames with the gate less than 14 units ahead";

    // The finale: the boss fight on even levels, the obstacle rows on odd ones.
    const GameState finale = GetParam() % 2 == 0 ? GameState::gameBossTime : GameState::gameObsTime;
    ASSERT_TRUE(PlayUntil([this, finale] { return State() == finale; }));
    // Through the finale, as the rows come at the squad, every number in view is drawn; the
    // picture is kept 3 s in.
    constexpr int kKeptFrame = 60 * 3;
    int frame = 0;
    int checked = 0;
    int wallFrames = 0;
    for (; frame < 60 * 30 && State() == finale && !bot_->finished(); ++frame) {
        if (frame % 6 == 0) {
            SCOPED_TRACE("the finale's frame " + std::to_string(frame));
            if (frame == kKeptFrame) {
                CheckFrame(finale == GameState::gameBossTime ? "boss" : "finale");
            } else {
                Render();
                CheckLabels();
            }
            ++checked;
            wallFrames += CheckWallLabels() > 0 ? 1 : 0;
        }
        bot_->BeforeFrame(*runtime_);
        Step();
    }
    EXPECT_GT(frame, kKeptFrame) << "the finale lasts longer than 3 s";
    if (finale == GameState::gameObsTime) {
        EXPECT_EQ(wallFrames, checked) << "frames with the finale's walls in view";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RenderReadabilityTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace render_readability_test
}  // namespace app
