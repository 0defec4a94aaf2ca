/*
 * Checks how the main camera trails the squad and how it moves when the game starts. The fixture
 * takes the scene's camera, points its follow component at the squad and runs one frame before a
 * test begins. The tests then move the squad or call GameStart, let a set number of frames pass
 * and read the camera's transform and lens. Following depends on the game state, so a test sets
 * that before it moves the squad.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "game/squad/CameraFollow.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace camera_follow_test {

class CameraFollowTest : public SquadTest {
protected:
    void SetUp() override {
        SquadTest::SetUp();
        camera = runtime.FindGameObject("Main Camera");
        ASSERT_NE(camera, nullptr);
        follow = camera->GetComponent<CameraFollow>();
        // Reuses the component if the scene's camera already has one, since two of them would both
        // move the same transform.
        if (!follow) {
            follow = camera->AddComponent<CameraFollow>();
        }
        follow->target = &squad->transform();
        Frames(1);
    }

    engine::GameObject* camera = nullptr;
    CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, FollowsTheSquadsZButNeverItsX) {
    SetState(GameState::gameRunning);
    const glm::vec3 offset = follow->offset;
    // This is the camera's resting place for a squad at z = 0, so a sideways step of the squad
    // should leave it where it is.
    camera->transform().SetPosition(offset);
    squad->transform().SetPosition({2.f, 0.f, 0.f});
    Frames(30);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0.f);
    EXPECT_FLOAT_EQ(camera->transform().position().z, offset.z);

    squad->transform().SetPosition({-2.f, 0.f, 3.f});
    // The goal is 3 units away, but one frame of 1/60 s allows only about 0.167, so the camera
    // must not jump there.
    Frames(1);
    // At most fowardSpeed (10) per second towards the goal.
    EXPECT_NEAR(camera->transform().position().z, offset.z + 10.f / 60.f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0.f);
    // At 10 units per second the 3 units take about 0.3 s, so the camera has arrived and must not
    // overshoot.
    Seconds(1.0);
    EXPECT_NEAR(camera->transform().position().z, offset.z + 3.f, 1e-4f);
}

TEST_F(CameraFollowTest, StaysOutsideTheRunningState) {
    for (const GameState state : {GameState::gameReady, GameState::gameBossTime,
                                  GameState::gameObsTime, GameState::gameWin}) {
        SetState(state);
        const glm::vec3 before = camera->transform().position();
        // The squad is placed far from the origin in z, so a camera that still followed would
        // visibly move within five frames.
        squad->transform().SetPosition({1.f, 0.f, 9.f});
        Frames(5);
        EXPECT_EQ(camera->transform().position(), before) << static_cast<int>(state);
    }
}

TEST_F(CameraFollowTest, GameStartRaisesTheCameraAndWidensTheView) {
    auto* lens = camera->GetComponent<engine::Camera>();
    // A known starting angle for the lens, so that its end value comes from GameStart.
    lens->fieldOfView = 40.f;
    follow->GameStart();
    // Long enough for the rise to finish, since the end values are compared closely.
    Seconds(1.6);
    EXPECT_NEAR(camera->transform().position().y, follow->offset.y, 1e-3f);
    EXPECT_NEAR(lens->fieldOfView, follow->riseFieldOfView, 1e-3f);
    // Measures the tilt from the view direction instead of reading Euler angles: a camera tilted
    // down by angle a has forward.y = -sin(a), so the arcsine of -forward.y gives a back.
    const glm::vec3 forward = camera->transform().rotation() * glm::vec3(0.f, 0.f, 1.f);
    EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), follow->rot.x, 0.1f) << "looks down at rot";
}

}  // namespace camera_follow_test
}  // namespace game::test
