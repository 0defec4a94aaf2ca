/*
 * Checks how a homing bullet picks, follows and gives up targets, in flight and while searching.
 * Some tests assign the target or bounce target by hand after Fire, which isolates the steering
 * rules; others register a unit and let the bullet's own search find it. A bullet that has given
 * up or hit is recognised by its inactive object. The parameterised suites run one rule over
 * several angles, distances or squad positions.
 */
#include "game/combat/TraceBullet.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "ProjectileFixture.h"
#include "game/combat/SkillManager.h"
#include "game/core/SimpleFactory.h"
#include "game/squad/PlayerController.h"

namespace game::test {
namespace trace_bullet_test {

class TraceBulletTest : public ProjectileTest {
protected:
    // LetStart runs before the bullet is returned, so a test can set its target afterwards. The
    // defaults give a plain shot along +z without bounces, and the 5 is the damage the homing test
    // sees taken off.
    TraceBullet& Fire(const glm::vec3& start, const SkillParamData& shot = {}, float speed = 10.f) {
        engine::Transform* const placed = SimpleFactory::SpawnTraceBullet(
            speed, start, {0.f, 0.f, 1.f}, 16, 5, "Enemy", shot, nullptr);
        EXPECT_NE(placed, nullptr);
        TraceBullet& bullet = *placed->gameObject().GetComponent<TraceBullet>();
        LetStart(bullet);
        return bullet;
    }
    static bool Flying(const TraceBullet& bullet) { return bullet.gameObject().activeSelf(); }
};

struct OffHeadingCase {
    const char* name;
    float degrees;  // of the target off the bullet's heading
    bool givesUp;
};

class TraceBulletHeadingTest : public TraceBulletTest,
                               public testing::WithParamInterface<OffHeadingCase> {};

TEST_P(TraceBulletHeadingTest, GivesUpOnATargetMoreThanNinetyDegreesOff) {
    const OffHeadingCase& c = GetParam();
    const float a = glm::radians(c.degrees);
    // Places the unit 5 units away at the bullet's own height, turned from the +z heading. At 80
    // degrees its z is about 0.87, still ahead; at 100 degrees it is about -0.87, just behind.
    CharacterState& unit = MakeUnit({5.f * std::sin(a), 1.f, 5.f * std::cos(a)}, 100);
    TraceBullet& bullet = Fire({0.f, 1.f, 0.f});
    bullet.target = &unit;
    Steps(1);
    EXPECT_EQ(Flying(bullet), !c.givesUp);
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceBulletHeadingTest,
                         testing::Values(OffHeadingCase{"Ahead", 10.f, false},
                                         OffHeadingCase{"Beside", 80.f, false},
                                         OffHeadingCase{"JustBehind", 100.f, true},
                                         OffHeadingCase{"Behind", 180.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SearchCase {
    const char* name;
    bool bossTimeTrace;
    int ricochetNum;
    float distance;  // of the only registered unit
    bool asTarget;   // found as the homing target
    bool asBounce;   // found as the bounce target
    float gap;       // seconds to the next search
};

class TraceBulletSearchTest : public TraceBulletTest,
                              public testing::WithParamInterface<SearchCase> {};

// Each search draws its radius from the row's range, so a unit just outside the smallest radius
// of a row is always found and one beyond its largest never is.
TEST_P(TraceBulletSearchTest, SearchRowSetsTheRadiusRangeTheGapAndTheKindOfTarget) {
    const SearchCase& c = GetParam();
    // Set before the bullet is fired, so that its first search already uses the row for this mode.
    SkillManager::Instance().bossTimeTrace = c.bossTimeTrace;
    CharacterState& unit = MakeRegisteredUnit(AtDistance(c.distance), 100);
    // Speed 0 keeps the bullet in place, so the distance to the unit stays the same for all
    // searches.
    TraceBullet& bullet = Fire(kBelowRoad, {.ricochetNum = c.ricochetNum}, 0.f);
    Steps(1);
    EXPECT_FLOAT_EQ(bullet.traceGap, c.gap);
    // One second gives about 4 searches at a gap of 0.25 and about 20 at 0.05. Repeating them
    // matters because the radius is random: a unit out of range has to stay unfound on every draw.
    Seconds(1.f);  // many more searches
    EXPECT_EQ(bullet.target == &unit, c.asTarget);
    EXPECT_EQ(bullet.ricochetTarget == &unit, c.asBounce);
}

// With ricochetNum 1 a found unit becomes the bounce target and the homing target stays unset;
// with 0 it is the other way round. Boss time keeps the homing kind but takes the short gap.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceBulletSearchTest,
    testing::Values(SearchCase{"HomingFindsBeyondFour", false, 0, 3.95f, true, false, 0.25f},
                    SearchCase{"HomingNeverBeyondEight", false, 0, 8.1f, false, false, 0.25f},
                    SearchCase{"BounceFindsNear", false, 1, 0.46f, false, true, 0.05f},
                    SearchCase{"BounceNeverBeyondThree", false, 1, 3.1f, false, false, 0.05f},
                    SearchCase{"BossTimeFindsNear", true, 0, 0.46f, true, false, 0.05f},
                    SearchCase{"BossTimeNeverBeyondEight", true, 0, 8.1f, false, false, 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceBulletTest, SearchesOnlyTheEnemyRegistry) {
    // MakeUnit leaves the unit out of the registry. Its distance of 4.5 is well inside the largest
    // homing radius, so distance is not what hides it.
    CharacterState& unit = MakeUnit({0.f, 0.f, 4.5f}, 100);
    TraceBullet& bullet = Fire(glm::vec3(0.f), {}, 0.f);
    Seconds(1.f);
    EXPECT_EQ(bullet.target, nullptr);
    EXPECT_EQ(unit.characterData.CurHp(), 100);
}

TEST_F(TraceBulletTest, HomesOntoAnOffAxisTargetAStraightShotWouldMiss) {
    // Its body starts 0.3 to the side: a straight shot passes 0.1 short of it.
    CharacterState& unit = MakeRegisteredUnit({0.8f, 0.f, 6.f}, 100);
    TraceBullet& bullet = Fire({0.f, 1.f, 0.f});
    // At speed 10 the 6 units take about 0.6 s, so one second covers the curved path too.
    Seconds(1.f);
    EXPECT_EQ(unit.characterData.CurHp(), 95);
    EXPECT_FALSE(Flying(bullet));
}

TEST_F(TraceBulletTest, ADeadTargetIsDroppedWithoutMoving) {
    CharacterState& unit = MakeUnit({0.f, 0.f, 5.f}, 100);
    TraceBullet& bullet = Fire({0.f, 1.f, 0.f});
    bullet.target = &unit;
    // Killed after being assigned, so the bullet finds out during its own step.
    unit.characterData.Kill();
    Steps(1);
    EXPECT_EQ(bullet.target, nullptr);
    // An exact comparison: the step that drops the target must not move the bullet at all.
    EXPECT_EQ(bullet.transform().position(), glm::vec3(0.f, 1.f, 0.f));
}

class TraceBulletBehindSquadTest : public TraceBulletTest,
                                   public testing::WithParamInterface<float> {};

// A homing bullet on its way to a bounce target gives up once it is behind the squad.
TEST_P(TraceBulletBehindSquadTest, ABouncingBulletBehindTheSquadGoesBack) {
    const float squadZ = GetParam();
    runtime.CreateGameObject("Squad").AddComponent<PlayerController>()->transform().SetPosition(
        {0.f, 0.f, squadZ});
    // Straight ahead of the bullet, so the ninety degree rule cannot be what ends the flight.
    CharacterState& unit = MakeUnit({0.f, 0.f, 8.f}, 100);
    TraceBullet& bullet = Fire({0.f, 1.f, 0.f}, {.ricochetNum = 1});
    bullet.ricochetTarget = &unit;
    Steps(1);
    // With the squad at z -1 the bullet, starting at z 0, is in front and flies on; with the squad
    // at 0.5 it is behind and gives up.
    EXPECT_EQ(Flying(bullet), squadZ <= 0.f);
}

INSTANTIATE_TEST_SUITE_P(SquadZ, TraceBulletBehindSquadTest, testing::Values(-1.f, 0.5f));

}  // namespace trace_bullet_test
}  // namespace game::test
