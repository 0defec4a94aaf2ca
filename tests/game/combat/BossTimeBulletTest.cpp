/*
 * Fires single homing bullets and follows them from the climb to a hit or the end of their range.
 * A bullet rises first and bends only toward an enemy ahead of it. Flight tests let the simulation
 * run, while contact tests call OnTriggerEnter directly on a unit placed far away. A bullet counts
 * as flying while its object is active.
 */
#include "game/combat/BossTimeBullet.h"

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "ProjectileFixture.h"
#include "engine/physics/Collider.h"
#include "game/combat/Bomb.h"
#include "game/core/SimpleFactory.h"

namespace game::test {
namespace boss_time_bullet_test {

class BossTimeBulletTest : public ProjectileTest {
protected:
    // Sends the bullet along +z at speed 14 with range 40 and damage 5, so a unit of 100 hit
    // points ends at 95 after one hit. The bullet is looked up by type, so a test should fire just
    // one at a time.
    BossTimeBullet& Fire(const glm::vec3& start, const SkillParamData& shot) {
        SimpleFactory::SpawnBossTimeBullet(14.f, start, {0.f, 0.f, 1.f}, 40, 5, "Enemy", shot);
        BossTimeBullet* const bullet = runtime.FindObjectOfType<BossTimeBullet>();
        EXPECT_NE(bullet, nullptr);
        return *bullet;
    }
    static bool Flying(const BossTimeBullet& bullet) { return bullet.gameObject().activeSelf(); }
};

TEST_F(BossTimeBulletTest, ClimbsThenBendsTowardAnEnemyAheadAndHitsIt) {
    CharacterState& enemy = MakeUnit({0.f, 0.f, 10.f}, 100);
    BossTimeBullet& bullet = Fire({0.f, 1.f, 0.f}, {.hitTimes = 1});
    // After three steps the bullet has gained height and already picked its target, well before it
    // can reach it.
    Steps(3);
    EXPECT_GT(bullet.transform().position().y, 1.f);
    EXPECT_EQ(bullet.target, &enemy);
    Seconds(3.f);
    EXPECT_EQ(enemy.characterData.CurHp(), 95);
    EXPECT_FALSE(Flying(bullet));
}

TEST_F(BossTimeBulletTest, WithoutAnEnemyAheadItKeepsClimbingUntilItsRangeIsSpent) {
    MakeUnit({0.f, 0.f, -10.f}, 100);  // behind it
    BossTimeBullet& bullet = Fire({0.f, 1.f, 0.f}, {.hitTimes = 1});
    Seconds(1.f);
    EXPECT_EQ(bullet.target, nullptr);
    // Without a target the bullet goes straight up: the forward direction given at the start does
    // not move it along z.
    EXPECT_NEAR(bullet.transform().position().x, 0.f, 1e-5f);
    EXPECT_NEAR(bullet.transform().position().z, 0.f, 1e-5f);
    // At full speed the range takes about 2.9 seconds (40 / 14), so four seconds in total leave
    // room for a slower start.
    Seconds(3.f);  // 40 units at up to 14 a second
    EXPECT_FALSE(Flying(bullet));
}

struct BossTimeContactCase {
    const char* name;
    const char* tag;
    int hitTimes;
    bool invincible;
    int hpAfter;
    bool flying;
};

class BossTimeBulletContactTest : public BossTimeBulletTest,
                                  public testing::WithParamInterface<BossTimeContactCase> {};

TEST_P(BossTimeBulletContactTest, HitsWhileItHasHitsLeft) {
    const BossTimeContactCase& c = GetParam();
    CharacterState& unit = MakeUnit({0.f, 0.f, 30.f}, 100, c.tag);
    unit.isInvincible = c.invincible;
    // The unit is 30 units away, so the only contact is the one reported by hand below.
    BossTimeBullet& bullet = Fire({0.f, 1.f, 0.f}, {.hitTimes = c.hitTimes});
    bullet.OnTriggerEnter(*unit.gameObject().GetComponent<engine::Collider>());
    EXPECT_EQ(unit.characterData.CurHp(), c.hpAfter);
    EXPECT_EQ(Flying(bullet), c.flying);
    // Health below 100 marks the cases in which the hit counted. Such a hit also lifts the unit's
    // invincibility and ends the bullet's homing.
    if (c.hpAfter < 100) {
        EXPECT_FALSE(unit.isInvincible);
        EXPECT_FALSE(bullet.isTrace);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BossTimeBulletContactTest,
    testing::Values(BossTimeContactCase{"LastHit", "Enemy", 1, false, 95, false},
                    BossTimeContactCase{"Penetrates", "Enemy", 2, false, 95, true},
                    BossTimeContactCase{"NoHitsLeft", "Enemy", 0, false, 100, true},
                    BossTimeContactCase{"OtherTag", "Obstacle", 1, false, 100, true},
                    BossTimeContactCase{"LiftsInvincibility", "Enemy", 1, true, 95, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BossTimeBulletTest, AnExplosiveShotSetsOffABombWhereItHits) {
    CharacterState& unit = MakeUnit({0.f, 0.f, 30.f}, 100);
    CharacterState& nearby = MakeUnit({1.f, 0.f, 0.f}, 100);
    Steps(1);  // the physics world sees the bodies
    BossTimeBullet& bullet =
        Fire({0.f, 1.f, 0.f},
             {.hitTimes = 1, .isBomb = true, .explosiveDmg = 7, .explosiveRadius = 2.f});
    bullet.OnTriggerEnter(*unit.gameObject().GetComponent<engine::Collider>());
    EXPECT_EQ(unit.characterData.CurHp(), 95);
    // The bomb goes off at the bullet's position, not the unit's. The neighbour one unit away
    // loses 7, while the unit hit, 30 units off, loses only the direct 5.
    EXPECT_EQ(nearby.characterData.CurHp(), 93);
    EXPECT_NE(runtime.FindObjectOfType<Bomb>(), nullptr);
}

}  // namespace boss_time_bullet_test
}  // namespace game::test
