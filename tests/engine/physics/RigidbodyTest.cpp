/*
 * Checks how a physics step turns forces, gravity and drag into velocity, and velocity into a new
 * position. Each test makes bodies through the fixture, sets their fields, steps the system by a
 * fixed time and compares the result with a value worked out by hand. Forces are queued on the
 * body and consumed by the next step, so AddForce has to come before the Step that should see it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsTestSystem.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace rigidbody_test {

// Long enough that one step changes the values below far more than the tolerance of ExpectNear.
constexpr float kStep = 0.02f;

class RigidbodyTest : public testing::Test {
protected:
    Rigidbody& Body(const glm::vec3& at = glm::vec3(0.f)) {
        GameObject& object = runtime.CreateGameObject("body");
        object.transform().SetPosition(at);
        return *object.AddComponent<Rigidbody>();
    }
    // Compares the length of the difference, which covers all three axes at once; the message
    // prints the vector because the length does not tell which axis is off. A NaN fails too.
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
        EXPECT_NEAR(glm::length(actual - expected), 0.f, 1e-5f)
            << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }

    Runtime runtime;
    test::PhysicsTestSystem testSystem;
    PhysicsSystem& physics = testSystem.get();
};

TEST_F(RigidbodyTest, VelocityMovesTheTransformEachStep) {
    Rigidbody& body = Body({1, 2, 3});
    body.velocity = {0, 0, 10};
    physics.Step(kStep);
    physics.Step(kStep);
    // Two steps at speed 10 add 2 * 10 * 0.02 = 0.4 to z = 3.
    ExpectNear(body.transform().position(), {1, 2, 3.4f});
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 velocityAfterStep;  // mass 2, force (0, 0, 10), one step
};

// Joins the fixture's world with a test parameter, so each mode runs in a fresh world.
class ForceModes : public RigidbodyTest, public testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSaysAndOnlyOnce) {
    Rigidbody& body = Body();
    body.mass = 2.f;
    body.AddForce({0, 0, 10}, GetParam().mode);
    physics.Step(kStep);
    ExpectNear(body.velocity, GetParam().velocityAfterStep);
    physics.Step(kStep);  // forces do not carry over
    ExpectNear(body.velocity, GetParam().velocityAfterStep);
}

// Force divides by mass and scales by time: 10 / 2 * 0.02 = 0.1. Acceleration ignores the mass
// (0.2), Impulse ignores the time (10 / 2 = 5), and VelocityChange ignores both (10).
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    testing::Values(ForceCase{"Force", ForceMode::Force, {0, 0, 10.f / 2.f * kStep}},
                    ForceCase{"Acceleration", ForceMode::Acceleration, {0, 0, 10.f * kStep}},
                    ForceCase{"Impulse", ForceMode::Impulse, {0, 0, 5}},
                    ForceCase{"VelocityChange", ForceMode::VelocityChange, {0, 0, 10}}),
    [](const testing::TestParamInfo<ForceCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, ForcesAddUpWithinAStep) {
    Rigidbody& body = Body();
    body.AddForce({0, 0, 50});
    body.AddForce({0, 0, 50});
    physics.Step(kStep);
    // (50 + 50) * 0.02 = 2, which relies on a new body having mass 1 and on Force being the
    // default mode.
    ExpectNear(body.velocity, {0, 0, 2});
}

TEST_F(RigidbodyTest, GravityOnlyWhenAskedAndDragSlowsDown) {
    Rigidbody& falling = Body();
    Rigidbody& floating = Body();
    falling.useGravity = true;
    physics.gravity = {0, -10, 0};
    physics.Step(kStep);
    // -10 * 0.02 = -0.2. The floating body never sets useGravity, so it also pins the default to
    // off.
    ExpectNear(falling.velocity, {0, -0.2f, 0});
    ExpectNear(floating.velocity, {0, 0, 0});

    Rigidbody& sliding = Body();
    sliding.velocity = {10, 0, 0};
    sliding.drag = 5.f;
    physics.Step(kStep);
    // Drag takes off the share 5 * 0.02 = 0.1 of the speed, so 10 becomes 9. An exponential decay
    // would give about 9.05 and fail.
    ExpectNear(sliding.velocity, {9, 0, 0});
}

TEST_F(RigidbodyTest, KinematicAndDisabledBodiesStayPut) {
    Rigidbody& kinematic = Body({1, 0, 0});
    kinematic.isKinematic = true;
    kinematic.velocity = {5, 0, 0};
    // If this force were kept, the later step would raise the speed by 100 * 0.02 = 2, to 7
    // instead of 5.
    kinematic.AddForce({100, 0, 0});
    Rigidbody& disabled = Body({2, 0, 0});
    disabled.velocity = {5, 0, 0};
    disabled.SetEnabled(false);
    physics.Step(kStep);
    ExpectNear(kinematic.transform().position(), {1, 0, 0});
    ExpectNear(kinematic.velocity, {5, 0, 0});
    ExpectNear(disabled.transform().position(), {2, 0, 0});

    kinematic.isKinematic = false;  // the force was dropped, not kept for later
    physics.Step(kStep);
    ExpectNear(kinematic.velocity, {5, 0, 0});
}

TEST_F(RigidbodyTest, BadValuesFallBackSafely) {
    Rigidbody& body = Body();
    body.mass = 0.f;
    // This force must be dropped whole; added to the sum, it would turn the velocity into NaN and
    // hide the valid impulse that follows.
    body.AddForce({0, 0, NAN});
    body.AddForce({0, 0, 1}, ForceMode::Impulse);  // as if the mass were 1
    physics.Step(kStep);
    ExpectNear(body.velocity, {0, 0, 1});

    body.velocity = {INFINITY, 0, 0};
    physics.Step(kStep);
    ExpectNear(body.velocity, {0, 0, 0});
    // Checked apart from the velocity, since a position that had once taken in the infinite speed
    // would stay broken after the velocity was reset.
    EXPECT_TRUE(std::isfinite(body.transform().position().x));

    body.velocity = {1, 0, 0};
    // Read back rather than assumed to be the origin, because the first step has already moved the
    // body along z.
    const glm::vec3 before = body.transform().position();
    physics.Step(-1.f);  // refused: nothing moves
    physics.Step(NAN);
    ExpectNear(body.velocity, {1, 0, 0});
    ExpectNear(body.transform().position(), before);
    physics.Step(kStep);  // and the next good step works as ever
    ExpectNear(body.transform().position(), before + glm::vec3(kStep, 0, 0));
}

}  // namespace rigidbody_test
}  // namespace engine
