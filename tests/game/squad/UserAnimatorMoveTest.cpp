/*
 * Checks that the component turns its object toward a target about the vertical axis only. One
 * looker is stepped a frame at a time, first with no target and then with targets above, below and
 * level with it.
 */
#include "game/squad/UserAnimatorMove.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace game {
namespace user_animator_move_test {

TEST(UserAnimatorMoveTest, TurnsToTheTargetWithoutTilting) {
    engine::Runtime runtime;
    engine::GameObject& target = runtime.CreateGameObject("Target");
    engine::GameObject& looker = runtime.CreateGameObject("Looker");
    looker.transform().SetPosition({1.f, 0.5f, 1.f});
    auto* const look = looker.AddComponent<UserAnimatorMove>();
    runtime.Frame(1.f / 60.f);  // no target yet: nothing turns
    EXPECT_NEAR(looker.transform().forward().z, 1.f, 1e-5f);

    look->target = &target.transform();
    const glm::vec3 targets[] = {{1.f, 7.f, 5.f}, {-3.f, -2.f, 1.f}, {4.f, 0.5f, -3.f}};
    for (const glm::vec3& at : targets) {
        target.transform().SetPosition(at);
        runtime.Frame(1.f / 60.f);
        // The expected direction drops the height difference: from (1, 0.5, 1) to (1, 7, 5) the
        // offset (0, 6.5, 4) flattens to (0, 0, 1).
        const glm::vec3 flat = glm::normalize(glm::vec3(at.x - 1.f, 0.f, at.z - 1.f));
        const glm::vec3 forward = looker.transform().forward();
        EXPECT_NEAR(forward.x, flat.x, 1e-4f);
        EXPECT_NEAR(forward.y, 0.f, 1e-4f);
        EXPECT_NEAR(forward.z, flat.z, 1e-4f);
    }
}

}  // namespace user_animator_move_test
}  // namespace game
