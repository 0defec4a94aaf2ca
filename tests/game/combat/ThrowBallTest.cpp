/*
 * Throws a single ball at a bare road and follows it through the scene: its launch, the landing
 * marker, the hit on enemies and the blast. Each test advances simulated time in steps and looks
 * at the objects found in the runtime, so the checks sit just before and just after a moment when
 * something should change.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/ThrowBall.h"
#include "game/core/SimpleFactory.h"
#include "game/squad/CharacterState.h"
#include "tests/game/combat/SkillSceneFixture.h"

namespace game::test {
namespace throw_ball_test {

constexpr float kDamage = 40.f;
constexpr float kSize = 2.f;

// The squad stands at the origin; the ball leaves from (0, 1.6, -3.3) and comes down on the
// road about 17 units ahead.
class ThrowBallTest : public SkillSceneTest {
protected:
    void SetUp() override {
        SkillSceneTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before runtime is used.
        if (HasFatalFailure()) {
            return;
        }
        engine::GameObject& road = runtime.CreateGameObject("Road");
        road.SetTag("Road");
        // The box is 0.2 high and centred at y -0.1, so its top surface lies at y 0; along z it
        // runs from -20 to 60.
        road.transform().SetPosition({0.f, -0.1f, 20.f});
        road.AddComponent<engine::BoxCollider>()->size = {6.4f, 0.2f, 80.f};
    }
    ThrowBall* Throw() {
        SimpleFactory::SpawnThrowBall(kDamage, kSize);
        std::vector<ThrowBall*> balls;
        runtime.FindObjectsOfType(balls);
        // Null also covers more than one ball, so a double spawn fails the callers' ASSERT_NE.
        return balls.size() == 1 ? balls.front() : nullptr;
    }
    CharacterState& Enemy(const glm::vec3& at) {
        engine::GameObject& object = runtime.CreateGameObject("Enemy/Melee");
        object.SetTag("Enemy");
        object.SetLayer(engine::Layers::NameToLayer("Enemy"));
        object.transform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>()->isTrigger = true;
        CharacterState* const unit = object.AddComponent<CharacterState>();
        // Gives the unit the 100 hit points that the landing test subtracts from.
        unit->characterData.ChangeHp(100);
        return *unit;
    }
};

TEST_F(ThrowBallTest, IsLobbedUpAndForwardFromBehindTheSquad) {
    ThrowBall* const ball = Throw();
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->size, kSize);
    EXPECT_FLOAT_EQ(ball->damageBox.x, kSize * 1.6f);
    EXPECT_FLOAT_EQ(ball->launchPoint.z, -3.3f);
    EXPECT_FLOAT_EQ(ball->launchPoint.y, kSize * 0.8f);
    Frames(3);
    ASSERT_TRUE(ball->rb);
    EXPECT_GT(ball->rb->velocity.y, 5.f);
    EXPECT_GT(ball->rb->velocity.z, 5.f);
    EXPECT_NEAR(ball->rb->velocity.z / (ball->rb->velocity.y + 0.1f), 0.8f, 0.1f);
}

TEST_F(ThrowBallTest, ShowsTheLandingMarkerAheadOnTheRoadForAWhile) {
    ASSERT_NE(Throw(), nullptr);
    Seconds(0.85);
    EXPECT_EQ(runtime.FindGameObject("BallCircle"), nullptr);
    Seconds(0.1);
    const engine::GameObject* marker = runtime.FindGameObject("BallCircle");
    ASSERT_NE(marker, nullptr);
    const glm::vec3 at = marker->transform().position();
    EXPECT_FLOAT_EQ(at.x, 0.f);
    EXPECT_FLOAT_EQ(at.y, 0.02f);  // the template's road height
    EXPECT_FLOAT_EQ(at.z, -3.3f + 16.7f);
    // That is 2.15 s after the throw. The marker is switched off rather than destroyed, so the
    // pointer can still be read.
    Seconds(1.2);
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(ThrowBallTest, LandingHitsTheEnemiesInItsBoxAndReturnsTheBall) {
    CharacterState& underneath = Enemy({0.f, 0.5f, 14.f});
    // Same z as the other enemy but 3 units to the side, while damageBox.x is 2 * 1.6 = 3.2 in
    // all.
    CharacterState& aside = Enemy({3.f, 0.5f, 14.f});
    ThrowBall* const ball = Throw();
    ASSERT_NE(ball, nullptr);
    Seconds(1.0);
    EXPECT_TRUE(ball->gameObject().activeSelf());  // still in the air
    Seconds(2.0);
    EXPECT_FALSE(ball->gameObject().activeSelf());
    // 100 - 40 leaves 60.
    EXPECT_EQ(underneath.characterData.CurHp(), 100 - static_cast<int>(kDamage));
    EXPECT_EQ(aside.characterData.CurHp(), 100);
    const engine::GameObject* blast = runtime.FindGameObject("BallBlast");
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->activeSelf());
    Seconds(2.1);
    EXPECT_FALSE(blast->activeSelf());
}

}  // namespace throw_ball_test
}  // namespace game::test
