/*
 * Checks the registry of live enemies and the searches built on it: nearest, nearest with an
 * excluded unit, and random. Tests register hand-made units with AddEnemy and ask from a point at
 * a known distance. Further tests cover the boss counts, which treat dead and distant bosses
 * differently, the clearing of the registry on a scene load, and the pool for the hit effect. The
 * manager is reached through Instance and survives a scene load, so its contents have to be
 * cleared separately.
 */
#include "game/combat/EnemyManager.h"

#include <gtest/gtest.h>

#include "EnemySceneFixture.h"
#include "engine/core/Random.h"
#include "game/core/PoolManager.h"

namespace game::test {
namespace enemy_manager_test {

using EnemyManagerTest = EnemySceneTest;

TEST_F(EnemyManagerTest, NearestSearchReachesFifteenAndNoFurther) {
    struct Case {
        float distance;
        bool found;
    };
    const Case cases[] = {{14.f, true}, {15.f, true}, {15.01f, false}};
    for (const Case& c : cases) {
        EnemyManager& enemies = EnemyManager::Instance();
        // The units of earlier cases stand at the same spot, so without clearing them the search
        // could return one of those.
        enemies.ClearLiveEnemies();
        CharacterState& unit = MakeUnit({3.f, 0.f, 0.f});
        enemies.AddEnemy(&unit);
        // It shares the unit's x, so the distance between them is exactly c.distance along z.
        const engine::Transform& asker = Point({3.f, 0.f, -c.distance});
        EXPECT_EQ(enemies.GetTheNearestEnemy(asker) == &unit, c.found) << c.distance;
        EXPECT_EQ(enemies.GetTheNearestEnemy(asker, c.distance, nullptr), &unit) << c.distance;
        EXPECT_EQ(enemies.GetTheNearestEnemy(asker, c.distance - 0.01f, nullptr), nullptr)
            << c.distance;
    }
}

TEST_F(EnemyManagerTest, NearestSearchesSkipTheDeadAndTheFootlessAndPreferTheFirstOfEquals) {
    EnemyManager& enemies = EnemyManager::Instance();
    CharacterState& dead = MakeUnit({0.f, 0.f, 1.f});
    dead.characterData.Kill();
    CharacterState& footless = MakeUnit({0.f, 0.f, 1.f});
    // Both this unit and the dead one are at distance 1, nearer than the valid pair at 2, so a
    // search that failed to skip them would return them.
    footless.footPoint = nullptr;
    CharacterState& first = MakeUnit({2.f, 0.f, 0.f});
    CharacterState& second = MakeUnit({-2.f, 0.f, 0.f});
    for (CharacterState* unit : {&dead, &footless, &first, &second}) {
        enemies.AddEnemy(unit);
    }
    const engine::Transform& origin = Point({0.f, 0.f, 0.f});
    // first and second are equally far away, and the one registered earlier wins. Excluding it in
    // the last search brings up the other.
    EXPECT_EQ(enemies.GetTheNearestEnemy(origin), &first);
    EXPECT_EQ(enemies.GetTheNearestEnemy(origin, 10.f, nullptr), &first);
    EXPECT_EQ(enemies.GetTheNearestEnemy(origin, 10.f, &first), &second);
}

TEST_F(EnemyManagerTest, OnlyTheExcludingSearchTakesInactiveUnits) {
    EnemyManager& enemies = EnemyManager::Instance();
    CharacterState& hidden = MakeUnit({0.f, 0.f, 1.f});
    CharacterState& far = MakeUnit({0.f, 0.f, 5.f});
    enemies.AddEnemy(&hidden);
    enemies.AddEnemy(&far);
    hidden.gameObject().SetActive(false);
    const engine::Transform& origin = Point({0.f, 0.f, 0.f});
    EXPECT_EQ(enemies.GetTheNearestEnemy(origin), &far);
    EXPECT_EQ(enemies.GetRandomNearEnemy(origin, 10.f), &far);
    // The search with an exclusion also accepts inactive units, so it returns the hidden one at 1
    // before the active one at 5. Callers that need an active unit must check for themselves.
    EXPECT_EQ(enemies.GetTheNearestEnemy(origin, 10.f, nullptr), &hidden);
}

// The random search takes the first unit in range, starting from one end of the registry or the
// other. With an out-of-range unit in the middle, the result tells which end was used.
TEST_F(EnemyManagerTest, RandomSearchScansFromEitherEndAboutHalfTheTime) {
    EnemyManager& enemies = EnemyManager::Instance();
    CharacterState& first = MakeUnit({1.f, 0.f, 0.f});
    CharacterState& outOfRange = MakeUnit({0.f, 0.f, 9.f});
    CharacterState& last = MakeUnit({-1.f, 0.f, 0.f});
    for (CharacterState* unit : {&first, &outOfRange, &last}) {
        enemies.AddEnemy(unit);
    }
    const engine::Transform& origin = Point({0.f, 0.f, 0.f});
    // A fixed seed makes the counts the same on each run.
    engine::Random::InitState(7);
    int firstCount = 0;
    int lastCount = 0;
    for (int i = 0; i < 1000; ++i) {
        const CharacterState* const found = enemies.GetRandomNearEnemy(origin, 5.f);
        firstCount += found == &first;
        lastCount += found == &last;
    }
    EXPECT_EQ(firstCount + lastCount, 1000);
    // An even split expects 500 with a standard deviation of about 16, so 420 lies five deviations
    // below and still catches a clear bias.
    EXPECT_GT(firstCount, 420);
    EXPECT_GT(lastCount, 420);
    // "closer than": a unit exactly at the limit does not count.
    EXPECT_EQ(enemies.GetRandomNearEnemy(origin, 1.f), nullptr);
}

TEST_F(EnemyManagerTest, BossActiveCountsDeadBossesButTheActiveNumberDoesNot) {
    EnemyManager& enemies = EnemyManager::Instance();
    const engine::Transform& origin = Point({0.f, 0.f, 0.f});
    EXPECT_FALSE(enemies.BossActive());
    // With nothing registered the counts are zero and the searches return null.
    EXPECT_EQ(enemies.GetActiveBossNum(), 0);
    EXPECT_EQ(enemies.GetTheNearestEnemy(origin), nullptr);
    EXPECT_EQ(enemies.GetRandomNearEnemy(origin, 100.f), nullptr);

    CharacterState& grunt = MakeUnit({0.f, 0.f, 3.f});
    CharacterState& boss = MakeUnit({0.f, 0.f, 6.f}, true);
    CharacterState& second = MakeUnit({0.f, 0.f, 9.f}, true);
    enemies.AddEnemy(&grunt);
    EXPECT_FALSE(enemies.BossActive());
    enemies.AddEnemy(&boss);
    enemies.AddEnemy(&second);
    EXPECT_EQ(enemies.GetActiveBossNum(), 2);
    boss.characterData.Kill();
    // A killed boss stays registered until RemoveEnemy is called. BossActive looks at
    // registration, GetActiveBossNum at living bosses, so the two part here.
    EXPECT_TRUE(enemies.BossActive());
    EXPECT_EQ(enemies.GetActiveBossNum(), 1);
    enemies.RemoveEnemy(&second);
    enemies.RemoveEnemy(&second);  // absent now: nothing happens
    EXPECT_EQ(enemies.GetActiveBossNum(), 0);
    // The last living boss is gone, yet the dead one still in the registry keeps BossActive true.
    EXPECT_TRUE(enemies.BossActive());
}

TEST_F(EnemyManagerTest, ABossRegisteredTwiceIsCountedOnceAndOnlyBossesInReachCountNear) {
    EnemyManager& enemies = EnemyManager::Instance();
    CharacterState& near = MakeUnit({0.f, 0.f, 6.f}, true);
    // One unit beyond kBossReach as seen from near, so it counts in the total but not in the count
    // around near's position.
    CharacterState& ahead = MakeUnit({0.f, 0.f, 6.f + EnemyManager::kBossReach + 1.f}, true);
    for (int i = 0; i < 12; ++i) {
        enemies.AddEnemy(&near);
    }
    enemies.AddEnemy(&ahead);
    // Twelve registrations of near leave one entry, plus one for ahead.
    EXPECT_EQ(enemies.enemyAis.size(), 2u);
    EXPECT_EQ(enemies.GetActiveBossNum(), 2);
    EXPECT_EQ(enemies.GetActiveBossNumNear(near.transform().position()), 1);
    near.characterData.Kill();
    // The near fight is over although a boss still stands far ahead on the road.
    EXPECT_EQ(enemies.GetActiveBossNumNear(near.transform().position()), 0);
    enemies.RemoveEnemy(&near);
    // A single removal is enough; a leftover duplicate would keep a dead boss in the registry.
    EXPECT_EQ(enemies.enemyAis.size(), 1u);
}

TEST_F(EnemyManagerTest, RegistryIgnoresNoneAndIsEmptiedByTheSceneReload) {
    EnemyManager& enemies = EnemyManager::Instance();
    // Null is accepted and ignored, so the later loops over the registry meet no null entry from
    // here.
    enemies.AddEnemy(nullptr);
    enemies.AddBossTimeEnemy(nullptr);
    EXPECT_TRUE(enemies.enemyAis.empty());
    EXPECT_TRUE(enemies.bossTimeEnemyAis.empty());
    enemies.AddEnemy(&MakeUnit({0.f, 0.f, 3.f}, true));
    EXPECT_EQ(enemies.gameObject().name(), "EnemyManager");

    manager->ComeBack("Lobby");
    // Gives the load time to finish before the registry is checked.
    Seconds(0.5);
    EXPECT_EQ(&EnemyManager::Instance(), &enemies);  // kept across the load
    EXPECT_TRUE(enemies.enemyAis.empty());
    EXPECT_FALSE(enemies.BossActive());
}

TEST_F(EnemyManagerTest, WarmPoolsTheHitEffectOncePerPoolManager) {
    EnemyManager& enemies = EnemyManager::Instance();
    enemies.Warm();
    ASSERT_NE(enemies.enemyHitEff, nullptr);
    EXPECT_EQ(enemies.enemyHitEff->path(), "Eff/PunchLight");
    const PoolManager::Pool* const pool = PoolManager::Instance()->PoolOf(*enemies.enemyHitEff);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Count(), EnemyManager::kHitEffPoolSize);
    EXPECT_EQ(pool->CountUsedItems(), 0);
    enemies.Warm();
    // The second Warm must neither replace the pool nor add to it; otherwise pointers to the pool
    // would go stale or its size would grow with each call.
    EXPECT_EQ(PoolManager::Instance()->PoolOf(*enemies.enemyHitEff), pool);
    EXPECT_EQ(pool->Count(), EnemyManager::kHitEffPoolSize);
}

}  // namespace enemy_manager_test
}  // namespace game::test
