#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "game/squad/CameraFollow.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace squad_steering_test {

constexpr glm::vec2 kPress{360.f, 400.f};
constexpr float kStep = 8.f;  // pixels per frame

class SquadSteering : public SquadTest {
protected:
    void SetUp() override {
        SquadTest::SetUp();
        // The camera holds still, so that a pixel is the same world distance all along.
        if (auto* follow = runtime.FindObjectOfType<CameraFollow>()) {
            follow->SetEnabled(false);
        }
    }

    float SquadX() const { return squad->transform().position().x; }

    // World units along X that one pixel of finger travel moves the squad, at the squad's depth.
    static float WorldPerPixel() {
        const engine::Camera* camera = engine::Camera::main();
        const float depth = camera->WorldToScreenPoint(glm::vec3(0.f)).z;
        const glm::vec3 a = camera->ScreenToWorldPoint({kPress, depth});
        const glm::vec3 b = camera->ScreenToWorldPoint({kPress + glm::vec2(1.f, 0.f), depth});
        return b.x - a.x;
    }

    // Presses, then drags sideways by `pixels` in steps, one frame each, and releases.
    void Drag(float pixels) {
        engine::Input& input = runtime.input();
        input.PointerDown(kPress);
        Frames(1);
        const int steps = static_cast<int>(std::abs(pixels) / kStep);
        glm::vec2 finger = kPress;
        for (int i = 0; i < steps; ++i) {
            finger.x += pixels > 0.f ? kStep : -kStep;
            input.PointerMove(finger);
            Frames(1);
        }
        input.PointerUp(finger);
        Frames(1);
    }

    // One move straight to a far point: one frame pressed, one frame there.
    void Jump(float pixels) {
        engine::Input& input = runtime.input();
        input.PointerDown(kPress);
        Frames(1);
        input.PointerMove(kPress + glm::vec2(pixels, 0.f));
        Frames(1);
        input.PointerUp(kPress + glm::vec2(pixels, 0.f));
        Frames(1);
    }
};

TEST_F(SquadSteering, DragStopsAtTheLaneLimitsOfTheSquadSize) {
    struct Case {
        int size;
        float left;
        float right;
    };
    const float kOneStep = kStep * WorldPerPixel() * 1.01f;
    SetState(GameState::gameRunning);
    for (const Case& c : {Case{1, -2.6f, 2.6f}, Case{4, -1.9f, 2.6f}, Case{12, -1.9f, 1.9f}}) {
        GrowTo(c.size);
        Drag(600.f);
        EXPECT_LE(SquadX(), c.right) << "size " << c.size;
        EXPECT_GT(SquadX(), c.right - kOneStep) << "size " << c.size;
        Drag(-1200.f);
        EXPECT_GE(SquadX(), c.left) << "size " << c.size;
        EXPECT_LT(SquadX(), c.left + kOneStep) << "size " << c.size;
        // The followers move with the squad.
        EXPECT_FLOAT_EQ(squad->soldierGroup->position().x, SquadX());
        squad->transform().SetPosition(glm::vec3(0.f));
        squad->soldierGroup->SetPosition(glm::vec3(0.f));
    }
}

TEST_F(SquadSteering, AMoveBeyondTheLimitsIsNotClamped) {
    SetState(GameState::gameRunning);
    const float before = SquadX();
    Jump(500.f);  // several world units to the right in one move
    EXPECT_FLOAT_EQ(SquadX(), before);
}

TEST_F(SquadSteering, SmallDragsMoveTheSquadByTheFingersWorldDistance) {
    SetState(GameState::gameRunning);
    Drag(40.f);
    const float right = SquadX();
    EXPECT_NEAR(right, 40.f * WorldPerPixel(), 1e-3f);
    squad->movePower = 2.f;
    Drag(-40.f);
    EXPECT_NEAR(SquadX(), -right, 0.05f);
}

TEST_F(SquadSteering, ASquadThatStaysWhereItIsIsNotPlacedAgain) {
    SetState(GameState::gameRunning);
    Drag(40.f);
    const float x = SquadX();
    const unsigned squadVersion = squad->transform().version();
    const unsigned groupVersion = squad->soldierGroup->version();
    Frames(5);
    EXPECT_FLOAT_EQ(SquadX(), x);
    EXPECT_FLOAT_EQ(squad->soldierGroup->position().x, x);
    // Nothing marked the squad or its followers as moved, so physics and the renderer skip them.
    EXPECT_EQ(squad->transform().version(), squadVersion);
    EXPECT_EQ(squad->soldierGroup->version(), groupVersion);
}

TEST_F(SquadSteering, NoSteeringOutsideRunningAndObsTimeOrWithoutControl) {
    for (const GameState state :
         {GameState::gameReady, GameState::gameBossTime, GameState::gameOver, GameState::gameWin}) {
        SetState(state);
        Drag(40.f);
        EXPECT_FLOAT_EQ(SquadX(), 0.f) << static_cast<int>(state);
    }
    SetState(GameState::gameRunning);
    squad->DisableController();
    Drag(40.f);
    EXPECT_FLOAT_EQ(SquadX(), 0.f);
    squad->SetController(true);
    SetState(GameState::gameObsTime);
    Drag(40.f);
    EXPECT_NEAR(SquadX(), 40.f * WorldPerPixel(), 1e-3f);
}

}  // namespace squad_steering_test
}  // namespace game::test
