/*
 * Checks the fan of copies a BulletEmitter launches when space is pressed. SetUp builds a
 * gravity-free shot prefab and an emitter set to three bullets, PressSpace sends the key through
 * the runtime's input, and Rolls gathers what was launched and checks its velocity on the way. The
 * tests then compare the sorted roll angles.
 */
#include "game/combat/BulletEmitter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "ProjectileFixture.h"
#include "engine/io/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"

namespace game::test {
namespace bullet_emitter_test {

class BulletEmitterTest : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        std::string error;
        shot =
            engine::Prefab::FromJson(nlohmann::json::parse(R"({"name": "TestShot", "components": [
                {"type": "Rigidbody", "useGravity": false}]})"),
                                     "TestShot", &error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on with a null
        // shot.
        ASSERT_NE(shot, nullptr) << error;
        engine::GameObject& object = runtime.CreateGameObject("Emitter");
        object.transform().SetPosition({1.f, 2.f, 3.f});
        emitter = object.AddComponent<BulletEmitter>();
        // The emitter gets a raw pointer while the fixture keeps ownership, so shot has to outlive
        // every step that may fire.
        emitter->bullet = shot.get();
        emitter->numberOfBullets = 3;
    }

    // One step with the key down and one after its release, so a second fan fired on release would
    // show up in the count.
    void PressSpace() {
        runtime.input().KeyDown(engine::Key::kSpace);
        Steps(1);
        runtime.input().KeyUp(engine::Key::kSpace);
        Steps(1);
    }
    // Roll of each copy in degrees, in ascending order.
    std::vector<float> Rolls() const {
        std::vector<engine::Rigidbody*> bodies;
        runtime.FindObjectsOfType(bodies);
        std::vector<float> rolls;
        for (const engine::Rigidbody* body : bodies) {
            const engine::Transform& t = body->transform();
            EXPECT_LT(glm::distance(glm::normalize(body->velocity), t.right()), 1e-4f);
            EXPECT_NEAR(glm::length(body->velocity), 10.f, 1e-4f);
            float roll = t.eulerAngles().z;
            // Brings angles above 180 into the negative half: 345 becomes -15, so sorting gives
            // -15, 0, 15 instead of 0, 15, 345.
            rolls.push_back(roll > 180.f ? roll - 360.f : roll);
        }
        std::sort(rolls.begin(), rolls.end());
        return rolls;
    }

    std::unique_ptr<engine::Prefab> shot;
    BulletEmitter* emitter = nullptr;
};

TEST_F(BulletEmitterTest, SpaceFiresOneFanOfCopiesFlyingAlongTheirRightAxes) {
    Steps(1);
    EXPECT_TRUE(Rolls().empty());
    PressSpace();
    const std::vector<float> rolls = Rolls();
    ASSERT_EQ(rolls.size(), 3u);
    EXPECT_NEAR(rolls[0], -15.f, 1e-3f);
    EXPECT_NEAR(rolls[1], 0.f, 1e-3f);
    EXPECT_NEAR(rolls[2], 15.f, 1e-3f);
}

TEST_F(BulletEmitterTest, ASingleBulletFliesAtTheFansStartAngle) {
    // A lone copy takes the first angle of the three-bullet fan, -15, and not its middle, 0.
    emitter->numberOfBullets = 1;
    PressSpace();
    const std::vector<float> rolls = Rolls();
    ASSERT_EQ(rolls.size(), 1u);
    EXPECT_NEAR(rolls[0], -15.f, 1e-3f);
}

}  // namespace bullet_emitter_test
}  // namespace game::test
