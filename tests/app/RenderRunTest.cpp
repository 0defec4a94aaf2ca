#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "game/flow/RunStart.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/track/DoorTool.h"
#include "game/track/RoadManager.h"
#include "tests/app/RenderedGame.h"

namespace app {
namespace render_run_test {

// A run of level 1 in an offscreen window, drawn by the game's renderer.
class RenderRunTest : public test::RenderedGameTest {
protected:
    void SetUp() override {
        Boot({{"Level", 1}, {"TutorialPro", 99}});
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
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

}  // namespace render_run_test
}  // namespace app
