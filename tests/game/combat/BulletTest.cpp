/*
 * Checks a Bullet's whole flight: movement and range, which contacts count as hits, bouncing to
 * further units, hit effects and knockback. Fire spawns the shot through SimpleFactory and finds
 * the live copy in the scene. Some tests let the physics steps bring about the contact; others
 * fire with a zero direction, so the bullet stays put, and call OnTriggerEnterX themselves to
 * control the order of hits. A flight that has ended shows as an inactive object, whose fields can
 * still be read.
 */
#include "game/combat/Bullet.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "ProjectileFixture.h"
#include "engine/physics/Collider.h"
#include "game/core/SimpleFactory.h"

namespace game::test {
namespace bullet_test {

class BulletTest : public ProjectileTest {
protected:
    // A straight shot of damage 5 at "Enemy"; the copy the factory handed out.
    Bullet& Fire(const glm::vec3& start, const glm::vec3& dir, const SkillParamData& shot = {},
                 float rotation = 0.f, int dis = 16) {
        SimpleFactory::SpawnBullet(10.f, start, dir, dis, 5, "Enemy", shot, rotation);
        // The search returns a single bullet, so a test that fires twice needs the first flight to
        // be over by then.
        Bullet* const bullet = runtime.FindObjectOfType<Bullet>();
        EXPECT_NE(bullet, nullptr);
        LetStart(*bullet);
        return *bullet;
    }
    // An ended bullet is deactivated, not destroyed, which is why tests may keep using the
    // reference Fire returned.
    static bool Flying(const Bullet& bullet) { return bullet.gameObject().activeSelf(); }
    static engine::Collider& Body(const CharacterState& unit) {
        return *unit.gameObject().GetComponent<engine::Collider>();
    }
    static float Z(const CharacterState& unit) { return unit.transform().position().z; }
};

TEST_F(BulletTest, ZeroDirStaysWhereItWasSpawnedWithoutUsingItsRange) {
    Bullet& bullet = Fire({1.f, 1.f, 2.f}, glm::vec3(0.f));
    // At speed 10, three seconds would count 30 units against a range of 16, so a bullet that
    // spent range while standing still would be gone by now.
    Seconds(3.f);
    EXPECT_TRUE(Flying(bullet));
    EXPECT_EQ(bullet.transform().position(), glm::vec3(1.f, 1.f, 2.f));
    EXPECT_EQ(bullet.disTotal, 0.f);
}

struct FlightCase {
    const char* name;
    float rotation;
    glm::vec3 dir;
    // For LongDir the direction's length of 2 doubles the movement to 20 units a second, while the
    // range still counts 10.
    glm::vec3 perSecond;  // world displacement
};

class BulletFlightTest : public BulletTest, public testing::WithParamInterface<FlightCase> {};

// The range counts speed × time, not the length of dir, and dir is taken in the bullet's axes.
TEST_P(BulletFlightTest, MovesAlongItsOwnAxesUntilItsRangeIsSpent) {
    const FlightCase& c = GetParam();
    const glm::vec3 start(0.f, 1.f, 0.f);
    Bullet& bullet = Fire(start, c.dir, {}, c.rotation);
    Steps(79);  // 15.8 of 16 units counted
    ASSERT_TRUE(Flying(bullet));
    const glm::vec3 expected = start + c.perSecond * (79 * kStep);
    EXPECT_LT(glm::distance(bullet.transform().position(), expected), 1e-3f);
    // Two steps bring the count to 16.2. Stopping at 16.0 would leave the result to float rounding
    // at the limit.
    Steps(2);
    EXPECT_FALSE(Flying(bullet));
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletFlightTest,
                         testing::Values(FlightCase{"Forward", 0.f, {0.f, 0.f, 1.f}, {0, 0, 10}},
                                         FlightCase{
                                             "TurnedRight", 90.f, {0.f, 0.f, 1.f}, {10, 0, 0}},
                                         FlightCase{"LongDir", 0.f, {0.f, 0.f, 2.f}, {0, 0, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ContactCase {
    const char* name;
    const char* tag;
    bool hasUnit;
    bool hits;
};

class BulletContactTest : public BulletTest, public testing::WithParamInterface<ContactCase> {};

// The unit stands 3 units ahead and the bullet covers 5 in half a second, so it passes through the
// spot in each case and only the tag and the CharacterState decide. A hit takes 5 of 10 hp and
// ends the flight; otherwise the bullet flies on.
TEST_P(BulletContactTest, HitsOnlyUnitsCarryingTheTargetTag) {
    const ContactCase& c = GetParam();
    CharacterState& unit = MakeUnit({0.f, 0.f, 3.f}, 10, c.tag);
    if (!c.hasUnit) {
        // Destroys the CharacterState and leaves the tagged body. The reference is dead from here
        // on, hence the hasUnit check before reading hp.
        runtime.DestroyImmediate(&unit);
    }
    Bullet& bullet = Fire({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f});
    Seconds(0.5f);
    EXPECT_EQ(Flying(bullet), !c.hits);
    if (c.hasUnit) {
        EXPECT_EQ(unit.characterData.CurHp(), c.hits ? 5 : 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletContactTest,
                         testing::Values(ContactCase{"Enemy", "Enemy", true, true},
                                         ContactCase{"OtherTag", "Obstacle", true, false},
                                         ContactCase{"NoUnit", "Enemy", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BounceCase {
    const char* name;
    // The values 2.4 and 2.6 bracket the bounce reach; the other two failing cases stand at 1, so
    // distance cannot be their reason.
    float distance;  // of the other unit from the bullet
    bool registered;
    bool alive;
    bool bounces;
};

class BulletBounceTest : public BulletTest, public testing::WithParamInterface<BounceCase> {};

TEST_P(BulletBounceTest, BouncesOnlyToLivingRegisteredUnitsWithinRange) {
    const BounceCase& c = GetParam();
    // The unit that is hit stays unregistered, which leaves the other unit as the only possible
    // bounce candidate.
    CharacterState& hit = MakeUnit({0.f, 0.f, 0.5f}, 100);
    CharacterState& other = c.registered ? MakeRegisteredUnit(AtDistance(c.distance), 100)
                                         : MakeUnit(AtDistance(c.distance), 100);
    if (!c.alive) {
        other.characterData.Kill();
    }
    Bullet& bullet = Fire(kBelowRoad, glm::vec3(0.f), {.ricochetNum = 1});
    bullet.OnTriggerEnterX(Body(hit));

    EXPECT_EQ(hit.characterData.CurHp(), 95);
    EXPECT_EQ(Flying(bullet), c.bounces);
    EXPECT_EQ(bullet.ricochetTarget == &other, c.bounces);
    // A bounce uses up one of the allowed number; when no candidate is found the flight ends and
    // the number stays as it was.
    EXPECT_EQ(bullet.ricochetNum, c.bounces ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletBounceTest,
                         testing::Values(BounceCase{"RegisteredInRange", 2.4f, true, true, true},
                                         BounceCase{"OutOfRange", 2.6f, true, true, false},
                                         BounceCase{"NotRegistered", 1.f, false, true, false},
                                         BounceCase{"Dead", 1.f, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTest, NeverBouncesToTheSameUnitTwiceInOneFlight) {
    CharacterState& a = MakeRegisteredUnit(glm::vec3(0.f), 100);
    CharacterState& b = MakeRegisteredUnit({1.f, 0.f, 0.f}, 100);
    // Three bounces are allowed but two happen: hitting a picks b (2 left), hitting b picks a (1
    // left), and the next hit on a finds nobody. So a loses 5 twice and b once.
    Bullet& bullet = Fire(kBelowRoad, glm::vec3(0.f), {.ricochetNum = 3});

    bullet.OnTriggerEnterX(Body(a));
    EXPECT_EQ(bullet.ricochetTarget, &b);
    bullet.OnTriggerEnterX(Body(b));
    EXPECT_EQ(bullet.ricochetTarget, &a);  // a was hit, never chosen: it may be bounced to
    bullet.OnTriggerEnterX(Body(a));       // b is the only candidate and was chosen already

    EXPECT_FALSE(Flying(bullet));
    EXPECT_EQ(bullet.ricochetNum, 1);
    // The list of chosen units is emptied when the flight ends, so the next flight of this bullet
    // may choose them again.
    EXPECT_TRUE(bullet.ricochetTargets.empty());
    EXPECT_EQ(a.characterData.CurHp(), 90);
    EXPECT_EQ(b.characterData.CurHp(), 95);
}

TEST_F(BulletTest, NeverBouncesOffABoss) {
    CharacterState& boss = MakeRegisteredUnit(glm::vec3(0.f), 100);
    boss.isBoss = true;
    // A registered candidate within reach, so the missing bounce can only come from the boss.
    MakeRegisteredUnit({1.f, 0.f, 0.f}, 100);
    Bullet& bullet = Fire(kBelowRoad, glm::vec3(0.f), {.ricochetNum = 2});
    bullet.OnTriggerEnterX(Body(boss));
    EXPECT_EQ(boss.characterData.CurHp(), 95);
    EXPECT_FALSE(Flying(bullet));
    // Both bounces are still there: the boss hit ended the flight without using one.
    EXPECT_EQ(bullet.ricochetNum, 2);
}

TEST_F(BulletTest, FliesOnToItsBounceTargetAndHitsIt) {
    CharacterState& first = MakeUnit({0.f, 0.f, 3.f}, 100);
    // It stands 1.5 to the side of the straight path and its body starts at x = 1, so only a
    // bullet that steers toward its target can reach it.
    CharacterState& next = MakeRegisteredUnit({1.5f, 0.f, 3.5f}, 100);
    Bullet& bullet = Fire({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, {.ricochetNum = 1});
    Seconds(1.f);
    EXPECT_EQ(first.characterData.CurHp(), 95);
    EXPECT_EQ(next.characterData.CurHp(), 95);
    EXPECT_FALSE(Flying(bullet));
}

TEST_F(BulletTest, RangeDoesNotEndAFlightWhileABounceTargetIsSet) {
    CharacterState& hit = MakeUnit({0.f, 0.f, 0.f}, 100);
    CharacterState& next = MakeRegisteredUnit({0.f, 0.f, 2.f}, 100);
    // Fired 5 units above the units so that starting it touches neither. The range of 1 is used up
    // after a tenth of a second at speed 10.
    Bullet& bullet = Fire(glm::vec3(0.f, 5.f, 0.f), {0.f, 0.f, 1.f}, {.ricochetNum = 1}, 0.f, 1);
    bullet.transform().SetPosition(glm::vec3(0.f));
    bullet.OnTriggerEnterX(Body(hit));
    ASSERT_EQ(bullet.ricochetTarget, &next);
    bullet.transform().SetPosition({0.f, 5.f, 0.f});  // above both: it circles, never touching
    // Half a second counts 5 units, five times the range, and the bullet still flies because its
    // target is alive.
    Seconds(0.5f);
    EXPECT_TRUE(Flying(bullet));
    // With the target dead nothing holds the flight open any more, and the spent range ends it
    // within two steps.
    next.characterData.Kill();
    Steps(2);
    EXPECT_FALSE(Flying(bullet));
}

TEST_F(BulletTest, HittingItsBounceTargetShowsAHitEffectWhereTheBulletMetIt) {
    // Warm loads the effect prefab and creates its pool; without it there would be no pool to
    // count in.
    EnemyManager::Instance().Warm();
    ASSERT_NE(EnemyManager::Instance().enemyHitEff, nullptr);
    const PoolManager::Pool& effects =
        *PoolManager::Instance()->PoolOf(*EnemyManager::Instance().enemyHitEff);
    CharacterState& first = MakeUnit(glm::vec3(0.f), 100);
    CharacterState& next = MakeRegisteredUnit({1.f, 0.f, 0.f}, 100);
    Bullet& bullet = Fire(kBelowRoad, glm::vec3(0.f), {.ricochetNum = 1});

    bullet.OnTriggerEnterX(Body(first));
    EXPECT_EQ(effects.CountUsedItems(), 0);  // an ordinary hit shows none
    bullet.OnTriggerEnterX(Body(next));
    ASSERT_EQ(effects.CountUsedItems(), 1);
    const engine::GameObject* shown = nullptr;
    for (const auto& container : effects.list()) {
        if (container.Used) {
            shown = container.Item.Get();
        }
    }
    ASSERT_NE(shown, nullptr);
    // The point of next's body (x from 0.5, y from 0) closest to the bullet.
    EXPECT_LT(glm::distance(shown->transform().position(), glm::vec3(0.5f, 0.f, 0.f)), 1e-5f);
    EXPECT_EQ(shown->transform().localScale(), glm::vec3(0.5f));

    // Together with the wait below this places the effect's lifetime between 1.1 and 1.3 seconds,
    // after which the copy returns to the pool.
    Seconds(1.1f);
    EXPECT_EQ(effects.CountUsedItems(), 1);
    Seconds(0.2f);
    EXPECT_EQ(effects.CountUsedItems(), 0);
}

struct PushCase {
    const char* name;
    bool boss;
    bool invincible;
    float minPush;
    float maxPush;
};

class BulletKnockbackTest : public BulletTest, public testing::WithParamInterface<PushCase> {};

// Bosses and invincible units must stay exactly at z = 5, so their minimum and maximum are both 0.
// The bullet does not move and the hit is reported by hand, which leaves the knockback and the
// unit's own flinch as the only movement.
TEST_P(BulletKnockbackTest, PushesOrdinaryUnitsOnly) {
    const PushCase& c = GetParam();
    CharacterState& unit = MakeUnit({0.f, 0.f, 5.f}, 100);
    unit.isBoss = c.boss;
    unit.isInvincible = c.invincible;
    Bullet& bullet = Fire(glm::vec3(0.f), glm::vec3(0.f), {.knockbackNum = 2});
    bullet.OnTriggerEnterX(Body(unit));
    Seconds(0.5f);
    const float push = Z(unit) - 5.f;
    EXPECT_GE(push, c.minPush);
    EXPECT_LE(push, c.maxPush);
}

// An ordinary enemy also flinches by itself (a small step of its own), hence the range.
INSTANTIATE_TEST_SUITE_P(Cases, BulletKnockbackTest,
                         testing::Values(PushCase{"Ordinary", false, false, 0.4f, 0.5f},
                                         PushCase{"Boss", true, false, 0.f, 0.f},
                                         PushCase{"Invincible", false, true, 0.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTest, SecondHitOnTheSameUnitReplaysThePushInsteadOfAddingOne) {
    CharacterState& once = MakeUnit({-3.f, 0.f, 5.f}, 100);
    Bullet& first = Fire(glm::vec3(0.f), glm::vec3(0.f), {.knockbackNum = 2});
    first.OnTriggerEnterX(Body(once));
    Seconds(0.5f);
    const float pushOnce = Z(once) - 5.f;

    // Mirrored to the other side at the same distance from the bullet, so both units start under
    // equal conditions without touching.
    CharacterState& twice = MakeUnit({3.f, 0.f, 5.f}, 100);
    Bullet& second = Fire(glm::vec3(0.f), glm::vec3(0.f), {.knockbackNum = 2});
    second.OnTriggerEnterX(Body(twice));
    Steps(3);  // mid-push
    // Adding a second push would carry the unit clearly past pushOnce; replaying it ends at the
    // same place.
    second.OnTriggerEnterX(Body(twice));
    Seconds(0.5f);
    EXPECT_NEAR(Z(twice) - 5.f, pushOnce, 1e-4f);
}

}  // namespace bullet_test
}  // namespace game::test
