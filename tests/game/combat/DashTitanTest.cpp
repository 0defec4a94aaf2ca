/*
 * Checks DashTitan, a pooled runner that damages enemies in a box around it and leaves when its
 * distance is covered, a boss or obstacle stops it, or the game is not in its running state. Titan
 * spawns a copy of the real template and calls Init; Body and Enemy place trigger boxes for it to
 * meet. The tests then advance frames and read hp, position and whether the titan is still active.
 * Standing titans (speed 0) are used where only contacts matter, because they do not use up their
 * distance.
 */
#include <algorithm>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DashTitan.h"
#include "game/core/PoolManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/OnTriggerCom.h"
#include "tests/game/combat/SkillSceneFixture.h"
#include "tests/game/core/LogCapture.h"

namespace game::test {
namespace dash_titan_test {

using testing::Contains;
using testing::HasSubstr;

constexpr float kDamage = 25.f;

class DashTitanTest : public SkillSceneTest {
protected:
    // A titan from the real template, standing still at z = 10 unless given a speed.
    DashTitan& Titan(float speed = 0.f, float size = 2.f) {
        const auto* prefab = engine::Resources::Load<engine::Prefab>("DashTitan");
        EXPECT_NE(prefab, nullptr);
        engine::GameObject* const copy =
            PoolManager::SpawnObject(prefab, {0.f, 0.f, 10.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
        EXPECT_NE(copy, nullptr);
        DashTitan* const titan = copy->GetComponent<DashTitan>();
        // Init has to follow each spawn: a copy from the pool may still carry the size, speed and
        // covered distance of its last run.
        titan->Init(kDamage, size, speed, 2.f);
        return *titan;
    }
    engine::GameObject& Body(const std::string& name, const char* tag, const glm::vec3& at) {
        engine::GameObject& object = runtime.CreateGameObject(name);
        object.SetTag(tag);
        // The layer follows the tag: "Enemy" goes to the Enemy layer, anything else to Track.
        // Building a std::string makes the comparison look at the text; two const char* would
        // compare addresses.
        object.SetLayer(
            engine::Layers::NameToLayer(tag == std::string("Enemy") ? "Enemy" : "Track"));
        object.transform().SetPosition(at);
        object.AddComponent<engine::BoxCollider>()->isTrigger = true;
        return object;
    }
    CharacterState& Enemy(const std::string& name, const glm::vec3& at, int hp = 1000) {
        CharacterState* const unit = Body(name, "Enemy", at).AddComponent<CharacterState>();
        unit->characterData.ChangeHp(hp);
        return *unit;
    }
};

TEST_F(DashTitanTest, InitScalesTheTemplateAndStartsItsEffects) {
    const struct {
        float size;
        // A size of 0 stands for the default of 2; other sizes are used as given.
        float used;
    } cases[] = {{0.f, 2.f}, {1.5f, 1.5f}, {2.6f, 2.6f}};
    for (const auto& c : cases) {
        DashTitan& titan = Titan(0.f, c.size);
        EXPECT_FLOAT_EQ(titan.size, c.used);
        // The scale is taken from origin, not from the current scale. Otherwise a reused copy
        // would compound: 2, then 2 * 1.5 = 3 instead of 1.5.
        EXPECT_FLOAT_EQ(titan.transform().localScale().x, titan.origin.x * c.used);
        EXPECT_FLOAT_EQ(titan.detectionRange.z, c.used * 1.45f);
        EXPECT_EQ(titan.disTotal, 0.f);
        for (const auto& ps : {titan.ps1, titan.ps2, titan.ps3}) {
            ASSERT_TRUE(ps);
            EXPECT_TRUE(ps->isPlaying());
        }
        // Returns the copy so that the next case can receive it again with the previous size still
        // on it.
        PoolManager::ReleaseObject(&titan.gameObject());
    }
}

TEST_F(DashTitanTest, RunsAlongItsForwardAxisUntilItHasCoveredItsDistance) {
    DashTitan& titan = Titan(12.f);
    Frames(1);
    ASSERT_TRUE(titan.animator);
    EXPECT_TRUE(titan.animator->GetCurrentAnimatorStateInfo().IsName("Run"));
    Seconds(1.0);
    // From z = 10 at 12 units a second it should be at 22 after one second; half a unit of
    // tolerance covers the first frame and step alignment.
    EXPECT_NEAR(titan.transform().position().z, 22.f, 0.5f);
    EXPECT_NEAR(titan.disTotal, 12.f, 0.5f);
    Seconds(1.6);
    EXPECT_FALSE(titan.gameObject().activeSelf());
}

TEST_F(DashTitanTest, HitsEveryLivingEnemyInItsBoxEachPhysicsStep) {
    DashTitan& titan = Titan();
    CharacterState& near = Enemy("Enemy/Melee", {1.f, 0.f, 10.5f});
    CharacterState& far = Enemy("Enemy/Ranged", {4.f, 0.f, 10.f});
    CharacterState& dead = Enemy("Enemy/Melee", {-1.f, 0.f, 10.f}, 1);
    // Killed before the first step, so its hp must stay at 0 and not drop below.
    dead.characterData.Kill();
    Frames(30);  // half a second: 25 physics steps
    const int taken = 1000 - near.characterData.CurHp();
    // 25 steps at 25 damage would take 625, well under 1000, so near survives the whole test. The
    // bound of 20 hits leaves room for how frames and physics steps line up.
    EXPECT_GE(taken, 20 * static_cast<int>(kDamage));
    // A remainder would mean that something other than whole hits took hp.
    EXPECT_EQ(taken % static_cast<int>(kDamage), 0);
    EXPECT_EQ(far.characterData.CurHp(), 1000);
    EXPECT_EQ(dead.characterData.CurHp(), 0);
    EXPECT_TRUE(titan.gameObject().activeSelf());
}

TEST_F(DashTitanTest, ABossStopsIt) {
    DashTitan& titan = Titan();
    // Enemy builds it like the other units, so the object name is what marks it as a boss.
    CharacterState& boss = Enemy("Boss/Boss", {0.f, 0.f, 10.f});
    Frames(10);
    // Ten frames hold about eight physics steps, so exactly one hit shows that the titan left
    // right after the first contact.
    EXPECT_EQ(boss.characterData.CurHp(), 1000 - static_cast<int>(kDamage));
    EXPECT_FALSE(titan.gameObject().activeSelf());
}

TEST_F(DashTitanTest, AnObstacleTakesOneHitAndStopsIt) {
    // Created before the titan so that it catches messages from the first contact on.
    LogCapture log;
    DashTitan& titan = Titan();
    Body("Obstacle", "Obstacle", {0.f, 0.5f, 10.f}).AddComponent<OnTriggerCom>();
    Frames(10);
    EXPECT_FALSE(titan.gameObject().activeSelf());
    // Without a gate above it, the hit zone reports the hit it could not pass on.
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("_doorCtrl null") != std::string::npos;
                            }),
              1);
}

TEST_F(DashTitanTest, LeavesAtOnceOutsideTheRunningState) {
    DashTitan& titan = Titan(12.f);
    // Set before the first frame: the titan must go at once, although at speed 12 it still has its
    // whole distance ahead.
    manager->GameState = GameState::gameObsTime;
    Frames(1);
    EXPECT_FALSE(titan.gameObject().activeSelf());
}

}  // namespace dash_titan_test
}  // namespace game::test
