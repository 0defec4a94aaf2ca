/*
 * Checks an enemy's red bullet in flight: how long it takes to arrive, when its range ends and
 * which probes it hits. The tests spawn it through SimpleFactory in the bare world of
 * ProjectileTest, then step physics for a set time and look at its position, its active flag or
 * the soldier's hit points. Times are turned into steps of 0.02 s, so 0.48 s is 24 steps.
 */
#include "game/combat/RedBullet.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "ProjectileFixture.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/SimpleFactory.h"
#include "game/squad/PlayerOnTrigger.h"

namespace game::test {
namespace red_bullet_test {

class RedBulletTest : public ProjectileTest {
protected:
    // An enemy shot from `start` straight at `target`, as a ranged enemy fires it.
    RedBullet& Fire(const glm::vec3& start, const glm::vec3& target) {
        // The direction is passed at its full length, not normalised, so a farther target gives a
        // faster bullet: with speed 2, a target 10 units away means 20 units a second.
        SimpleFactory::SpawnRedBullet(2.f, start, target - start, 16, 1, "Soldier",
                                      {.hitTimes = 1, .count = 1}, 0.f);
        // Takes whichever bullet the world holds, so a test should fire just once.
        RedBullet* const bullet = runtime.FindObjectOfType<RedBullet>();
        EXPECT_NE(bullet, nullptr);
        LetStart(*bullet);
        return *bullet;
    }
    // Reads the active flag through the bullet's reference, so the object must outlive its flight.
    static bool Flying(const RedBullet& bullet) { return bullet.gameObject().activeSelf(); }

    // A squad member with 3 hit points and its probe (tagged `probeTag`) at `at`.
    CharacterState& MakeSoldier(const glm::vec3& at, const char* probeTag) {
        engine::GameObject& object = runtime.CreateGameObject("Soldier");
        object.transform().SetPosition(at);
        auto* unit = object.AddComponent<CharacterState>();
        unit->characterData.ChangeHp(3);
        engine::GameObject& probe = runtime.CreateGameObject("Probe", &object.transform());
        probe.SetTag(probeTag);
        // The layer is the same whatever the tag, which leaves the tag as the one difference
        // between the contact cases.
        probe.SetLayer(engine::Layers::NameToLayer("Player"));
        auto* volume = probe.AddComponent<engine::SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 0.3f;
        probe.AddComponent<PlayerOnTrigger>();
        return *unit;
    }
};

class RedBulletArrivalTest : public RedBulletTest, public testing::WithParamInterface<float> {};

// At 2 times the distance per second, 24 steps of 0.02 s cover 96% of the way, so 4% is left,
// above the 2% bound; the 25th step closes the gap. Both bounds scale with the distance.
TEST_P(RedBulletArrivalTest, ReachesItsTargetPointAfterHalfASecondWhateverTheDistance) {
    const glm::vec3 start(0.f, 1.f, 0.f);
    const glm::vec3 target(0.f, 1.f, -GetParam());
    RedBullet& bullet = Fire(start, target);
    Seconds(0.48f);
    EXPECT_GT(glm::distance(bullet.transform().position(), target), 0.02f * GetParam());
    Seconds(0.02f);
    EXPECT_LT(glm::distance(bullet.transform().position(), target), 1e-3f * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Distances, RedBulletArrivalTest, testing::Values(1.f, 10.f));

TEST_F(RedBulletTest, ItsRangeLastsEightSeconds) {
    // The target is 1 unit away and reached after half a second, so the bullet has to fly on past
    // it for the rest of its range.
    RedBullet& bullet = Fire({0.f, 1.f, 0.f}, {0.f, 1.f, -1.f});
    Seconds(7.9f);
    EXPECT_TRUE(Flying(bullet));
    Seconds(0.2f);
    EXPECT_FALSE(Flying(bullet));
}

struct ProbeCase {
    const char* name;
    const char* probeTag;
    bool hits;
};

class RedBulletContactTest : public RedBulletTest, public testing::WithParamInterface<ProbeCase> {};

TEST_P(RedBulletContactTest, HitsTheSquadThroughItsProbeAndIgnoresEverythingElse) {
    const ProbeCase& c = GetParam();
    CharacterState& soldier = MakeSoldier({0.f, 1.f, -3.f}, c.probeTag);
    RedBullet& bullet = Fire({0.f, 1.f, 0.f}, {0.f, 1.f, -3.f});
    // The bullet covers 6 units a second, so 0.7 s takes it 4.2 units, beyond the soldier at 3; a
    // miss is therefore a real pass and not a bullet still on its way.
    Seconds(0.7f);
    EXPECT_EQ(soldier.characterData.CurHp(), c.hits ? 2 : 3);
    EXPECT_EQ(Flying(bullet), !c.hits);
}

// GoogleTest adds these names to the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RedBulletContactTest,
                         testing::Values(ProbeCase{"Leader", "Player", true},
                                         ProbeCase{"Follower", "Soldier", true},
                                         ProbeCase{"Enemy", "Enemy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace red_bullet_test
}  // namespace game::test
