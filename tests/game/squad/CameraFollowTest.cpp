#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "game/squad/CameraFollow.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace {

class CameraFollowTest : public SquadTest {
protected:
    void SetUp() override {
        SquadTest::SetUp();
        camera = runtime.FindGameObject("Main Camera");
        ASSERT_NE(camera, nullptr);
        follow = camera->GetComponent<CameraFollow>();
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
    camera->transform().SetPosition({0.f, 35.f, -20.f});
    squad->transform().SetPosition({2.f, 0.f, 0.f});
    Frames(30);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0.f);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -20.f);

    squad->transform().SetPosition({-2.f, 0.f, 3.f});
    Frames(1);
    // At most fowardSpeed (10) per second towards the goal.
    EXPECT_NEAR(camera->transform().position().z, -20.f + 10.f / 60.f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0.f);
    Seconds(1.0);
    EXPECT_NEAR(camera->transform().position().z, -17.f, 1e-4f);
}

TEST_F(CameraFollowTest, StaysOutsideTheRunningState) {
    for (const GameState state : {GameState::gameReady, GameState::gameBossTime,
                                  GameState::gameObsTime, GameState::gameWin}) {
        SetState(state);
        const glm::vec3 before = camera->transform().position();
        squad->transform().SetPosition({1.f, 0.f, 9.f});
        Frames(5);
        EXPECT_EQ(camera->transform().position(), before) << static_cast<int>(state);
    }
}

TEST_F(CameraFollowTest, GameStartRaisesTheCameraAndWidensTheView) {
    auto* lens = camera->GetComponent<engine::Camera>();
    lens->fieldOfView = 40.f;
    follow->GameStart();
    Seconds(1.6);
    EXPECT_NEAR(camera->transform().position().y, CameraFollow::kRiseHeight, 1e-3f);
    EXPECT_NEAR(lens->fieldOfView, CameraFollow::kRiseFieldOfView, 1e-3f);
}

}  // namespace
}  // namespace game::test
