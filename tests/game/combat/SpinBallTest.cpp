/*
 * Checks the ring of balls that circles the squad: how many show, where they sit, how the rig
 * follows and turns, and what a touch costs an enemy. The fixture builds a rig with three plain
 * objects as balls; Init then starts it and shows balls by level. Frames move the rig after the
 * squad while the run goes on. The last test drives the same rig through SpinBallSkill instead of
 * direct Init calls.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/combat/SpinBall.h"
#include "game/combat/SpinBallSkill.h"
#include "game/squad/CharacterState.h"
#include "tests/game/combat/SkillSceneFixture.h"
#include "tests/game/core/LogCapture.h"

namespace game::test {
namespace spin_ball_test {

using testing::Contains;

class SpinBallTest : public SkillSceneTest {
protected:
    void SetUp() override {
        SkillSceneTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        engine::GameObject& rig = runtime.CreateGameObject("SpinBall");
        // The height of 1 is checked later: the rig keeps it while following a squad that stands
        // at 0.
        rig.transform().SetPosition({0.f, 1.f, 0.f});
        std::vector<engine::Ref<engine::GameObject>> models;
        for (int i = 0; i < 3; ++i) {
            models.emplace_back(
                &runtime.CreateGameObject("Ball" + std::to_string(i), &rig.transform()));
        }
        balls = rig.AddComponent<SpinBall>();
        // The models are handed over before the first frame, after which the tests expect them
        // hidden.
        balls->Balls = models;
        Frames(1);
    }
    // Lists the active flags in the order of Balls, so the tests see which balls show and not just
    // how many.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& ball : balls->Balls) {
            shown.push_back(ball->activeSelf());
        }
        return shown;
    }

    SpinBall* balls = nullptr;
};

TEST_F(SpinBallTest, StartsHiddenAndShowsOneMoreBallPerLevel) {
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    // The balls circle at a radius of 2.35, so the circumference is about 14.77.
    EXPECT_NEAR(balls->circumference, 2.35f * 2.f * 3.14159265f, 1e-4f);
    balls->Init(12.f, 4.f, 1);
    EXPECT_TRUE(balls->initialized());
    EXPECT_EQ(balls->target.Get(), &squad->transform());
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    balls->Init(99.f, 9.f, 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
    EXPECT_FLOAT_EQ(balls->damage, 12.f);  // the first call's values stay
    EXPECT_FLOAT_EQ(balls->speed, 4.f);
    balls->Init(12.f, 4.f, 5);  // more levels than balls: nothing more to show
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
}

TEST_F(SpinBallTest, ALevelBelowOneIsRefused) {
    LogCapture log;
    // Level 0 leaves the rig uninitialised and logs an error, so a later valid call can still set
    // it up.
    balls->Init(12.f, 4.f, 0);
    EXPECT_FALSE(balls->initialized());
    EXPECT_THAT(log.lines(), Contains("error: skillLv==0"));
}

TEST_F(SpinBallTest, SpreadsTheBallsEvenlyAroundTheCentre) {
    // Speed 0 and no frame in between keep the rig unturned, so two balls, 180 degrees apart, lie
    // at +2.35 and -2.35 on X.
    balls->Init(12.f, 0.f, 1);
    balls->Init(12.f, 0.f, 2);
    const glm::vec3 centre = balls->transform().position();
    const glm::vec3 first = balls->Balls[0]->transform().position() - centre;
    const glm::vec3 second = balls->Balls[1]->transform().position() - centre;
    EXPECT_NEAR(first.x, 2.35f, 1e-4f);
    EXPECT_NEAR(first.z, 0.f, 1e-4f);
    EXPECT_NEAR(second.x, -2.35f, 1e-4f);
    EXPECT_NEAR(second.z, 0.f, 1e-4f);
}

TEST_F(SpinBallTest, FollowsTheSquadAndTurnsUntilTheRunIsLost) {
    squad->transform().SetPosition({1.5f, 0.f, 2.f});
    balls->Init(12.f, 1.f, 1);
    Frames(30);
    const glm::vec3 at = balls->transform().position();
    EXPECT_FLOAT_EQ(at.x, 1.5f);
    EXPECT_FLOAT_EQ(at.y, 1.f);
    // The rig trails the squad by 0.8 along Z, so a squad at 2 puts it at 1.2.
    EXPECT_FLOAT_EQ(at.z, 2.f - 0.8f);
    // 200 degrees a second for half a second.
    const glm::vec3 forward = balls->transform().forward();
    // The tolerance is tighter than one frame's turn: 3.3 degrees more would move the Z part by
    // about 0.057.
    EXPECT_NEAR(forward.x, std::sin(glm::radians(100.f)), 0.02f);
    EXPECT_NEAR(forward.z, std::cos(glm::radians(100.f)), 0.02f);

    manager->GameState = GameState::gameOver;
    // The squad moves after the run is lost, and the rig must stay at X 1.5 instead of following
    // to -1.
    squad->transform().SetPosition({-1.f, 0.f, 5.f});
    Frames(10);
    EXPECT_FLOAT_EQ(balls->transform().position().x, 1.5f);
}

TEST_F(SpinBallTest, HitsTheEnemiesItTouches) {
    // The trigger sits on the rig itself, not on the balls, which have no colliders here.
    balls->gameObject().AddComponent<engine::BoxCollider>()->isTrigger = true;
    balls->Init(12.f, 0.f, 1);
    engine::GameObject& enemy = runtime.CreateGameObject("Enemy/Melee");
    enemy.SetTag("Enemy");
    enemy.SetLayer(engine::Layers::NameToLayer("Enemy"));
    enemy.AddComponent<engine::BoxCollider>()->isTrigger = true;
    CharacterState* const unit = enemy.AddComponent<CharacterState>();
    unit->characterData.ChangeHp(50);
    enemy.transform().SetPosition(balls->transform().position());
    Frames(3);
    // Three frames of contact cost one hit: 50 - 12 = 38.
    EXPECT_EQ(unit->characterData.CurHp(), 38);
}

TEST_F(SpinBallTest, TheSpinBallSkillRaisesTheSquadsBalls) {
    squad->spinBall = balls;
    SpinBallSkill skill;
    skill.Construct();
    ASSERT_NE(skill.skillData(), nullptr);
    // Set before the first LevelUp, since the rig keeps the values of its first Init and would
    // ignore a later speed.
    skill.speed = 3.f;
    skill.LevelUp();
    skill.LevelUp();
    EXPECT_TRUE(balls->initialized());
    EXPECT_FLOAT_EQ(balls->speed, 3.f);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
    // Clears the skill's own level and speed; the rig is not looked at again.
    skill.ResetLevel();
    EXPECT_EQ(skill.lv(), 0);
    EXPECT_EQ(skill.speed, 0.f);
}

}  // namespace spin_ball_test
}  // namespace game::test
