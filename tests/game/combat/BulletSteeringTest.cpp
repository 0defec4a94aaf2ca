/*
 * Checks how far BulletSteering::Turn rotates a heading toward an aim in one time step. The table
 * runs the same 90 degree turn at several velocities and step lengths, and a separate test covers
 * an aim that is almost reached.
 */
#include "game/combat/BulletSteering.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace game {
namespace bullet_steering_test {

struct TurnCase {
    const char* name;
    float currentVelocity;  // of a maximum of 20
    float dt;
    // Expected turn is 120 * currentVelocity / 20 * dt, capped at the 90 degrees between the two
    // directions: half velocity gives 120 * 0.5 * 0.25 = 15, and the long step's 240 is cut to 90.
    float turnedDegrees;  // away from +Z toward +X
};

class BulletSteeringTest : public testing::TestWithParam<TurnCase> {};

// From +Z toward +X at up to 120 degrees a second at full velocity.
TEST_P(BulletSteeringTest, TurnsAtARateScaledByTheVelocityShareAndNeverPastTheAim) {
    const TurnCase& c = GetParam();
    const glm::vec3 from(0.f, 0.f, 1.f);
    const glm::vec3 to(1.f, 0.f, 0.f);
    const glm::vec3 heading = BulletSteering::Turn(from, to, 120.f, c.currentVelocity, 20.f, c.dt);
    EXPECT_NEAR(BulletSteering::Angle(from, heading), c.turnedDegrees, 1e-2f);
    // Both angles adding up to 90 shows that the heading stayed in the plane between start and
    // aim; the first check alone would accept a turn to any side.
    EXPECT_NEAR(BulletSteering::Angle(heading, to), 90.f - c.turnedDegrees, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletSteeringTest,
                         testing::Values(TurnCase{"FullVelocity", 20.f, 0.25f, 30.f},
                                         TurnCase{"HalfVelocity", 10.f, 0.25f, 15.f},
                                         TurnCase{"StandingStill", 0.f, 0.25f, 0.f},
                                         TurnCase{"LongStepStopsOnTheAim", 20.f, 2.f, 90.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BulletSteeringSnapTest, SnapsOntoAnAimThatIsAlmostReached) {
    const glm::vec3 to(0.f, 0.f, 1.f);
    // About 0.0006 degrees off the aim, far less than the 2.4 degrees this step allows, so the
    // result has to equal the aim exactly.
    const glm::vec3 from = glm::normalize(glm::vec3(1e-5f, 0.f, 1.f));
    EXPECT_EQ(BulletSteering::Turn(from, to, 120.f, 20.f, 20.f, 0.02f), to);
}

}  // namespace bullet_steering_test
}  // namespace game
