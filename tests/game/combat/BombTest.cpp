/*
 * Spawns bombs through SimpleFactory and checks whom the blast hurts and how long the bomb object
 * stays active. The damage is read straight after the spawn, with no step between, so the blast
 * has to land inside the spawn call.
 */
#include "game/combat/Bomb.h"

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "ProjectileFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/SimpleFactory.h"

namespace game::test {
namespace bomb_test {

class BombTest : public ProjectileTest {};

TEST_F(BombTest, HitsLivingUnitsOnTheEnemyLayerInsideItsBoxOnly) {
    CharacterState& enemy = MakeUnit({1.5f, 0.f, 0.f}, 10);
    // Mirrors the enemy's position, so only its layer can spare it.
    CharacterState& squadLayer = MakeUnit({-1.5f, 0.f, 0.f}, 10);
    squadLayer.gameObject().SetLayer(engine::Layers::NameToLayer("Player"));
    CharacterState& outside = MakeUnit({3.6f, 0.f, 0.f}, 10);
    CharacterState& dead = MakeUnit({0.f, 0.f, 1.f}, 10);
    dead.characterData.Kill();
    Steps(1);  // the physics world sees the bodies

    // The 7.9 damage counts as 7, which leaves the enemy 10 - 7 = 3 hit points.
    SimpleFactory::SpawnBomb({0.f, 1.f, 0.f}, 7.9f, 2.f);

    EXPECT_EQ(enemy.characterData.CurHp(), 3);  // the damage is truncated
    EXPECT_EQ(squadLayer.characterData.CurHp(), 10);
    EXPECT_EQ(outside.characterData.CurHp(), 10);
    EXPECT_EQ(dead.characterData.CurHp(), 0);
}

TEST_F(BombTest, PlaysItsEffectAndGoesBackToItsPoolAfterOneAndAHalfSeconds) {
    SimpleFactory::SpawnBomb({0.f, 1.f, 0.f}, 1.f, 1.f);
    Bomb* const bomb = runtime.FindObjectOfType<Bomb>();
    ASSERT_NE(bomb, nullptr);
    ASSERT_NE(bomb->ps.Get(), nullptr);
    EXPECT_TRUE(bomb->ps->isPlaying());
    // The two waits add up to 1.6 seconds and so bracket the 1.5 second lifetime.
    Seconds(1.4f);
    EXPECT_TRUE(bomb->gameObject().activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(bomb->gameObject().activeSelf());
}

}  // namespace bomb_test
}  // namespace game::test
