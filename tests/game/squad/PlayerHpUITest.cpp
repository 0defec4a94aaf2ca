/*
 * Checks a label that follows a point of the 3D world on screen. In a frame the component projects
 * either its target plus an offset or, with no target, a fixed point, and moves the child label
 * there with z at 0. ShowHp writes the number into the label's text.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/squad/PlayerHpUI.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace player_hp_ui_test {

using PlayerHpUITest = SquadTest;

TEST_F(PlayerHpUITest, LabelTracksItsTargetOrItsFixedPoint) {
    engine::GameObject& holder = runtime.BeginConstruction("HpLabel");
    engine::GameObject& label = runtime.CreateChildUnderConstruction("Label", holder.transform());
    auto* text = label.AddComponent<engine::Text>();
    auto* ui = holder.AddComponent<PlayerHpUI>();
    runtime.EndConstruction(holder);
    // The component finds the Text in its child by itself once construction ends.
    ASSERT_EQ(ui->Change.Get(), text);
    engine::GameObject& target = runtime.CreateGameObject("Target");
    target.transform().SetPosition({1.f, 0.f, 10.f});
    ui->target = &target.transform();
    ui->offset = {0.f, 2.f, 0.f};
    Frames(1);

    const engine::Camera* camera = engine::Camera::main();
    // The target at 1, 0, 10 plus the offset 0, 2, 0 gives 1, 2, 10.
    const glm::vec3 screen = camera->WorldToScreenPoint({1.f, 2.f, 10.f});
    EXPECT_NEAR(glm::distance(label.transform().position(), glm::vec3(screen.x, screen.y, 0.f)),
                0.f, 1e-3f);

    ui->target = nullptr;
    // The offset is still 0, 2, 0, yet the expected point is targetv itself: the offset counts
    // only with a target.
    ui->targetv = {-1.f, 0.f, 5.f};
    Frames(1);
    const glm::vec3 fixed = camera->WorldToScreenPoint({-1.f, 0.f, 5.f});
    EXPECT_NEAR(glm::distance(label.transform().position(), glm::vec3(fixed.x, fixed.y, 0.f)), 0.f,
                1e-3f);

    ui->ShowHp(27);
    EXPECT_EQ(text->text(), "27");
}

}  // namespace player_hp_ui_test
}  // namespace game::test
