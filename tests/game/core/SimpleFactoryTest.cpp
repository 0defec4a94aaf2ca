/*
 * Checks that each factory call takes a copy from the right pool, places it and passes its
 * arguments on unchanged. Probe components on the fixture templates write every initialiser call
 * as text into the list behind InitCalls, and the tests compare that text. The list, the leader
 * locator and the content root are shared by the whole process, so fixtures and tests must clear
 * or restore them. Further tests swap in content with missing initialisers, missing files or
 * broken JSON, and check what is logged and that no copy stays in use.
 */
#include "game/core/SimpleFactory.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/LogCapture.h"
#include "game/core/PoolManager.h"
#include "game/core/SpawnProbes.h"
#include "support/TempDir.h"

namespace game {
namespace simple_factory_test {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The probe prints these fields in declaration order as {2,3,true,40,1.5,1.25,1,4,true,2}.
// Neighbouring values differ, so two adjacent fields passed in the wrong order would change the
// text.
const SkillParamData kShot{.hitTimes = 2,
                           .count = 3,
                           .isBomb = true,
                           .explosiveDmg = 40,
                           .explosiveRadius = 1.5f,
                           .size = 1.25f,
                           .ricochetNum = 1,
                           .knockbackNum = 4,
                           .isPlayer = true,
                           .splitNum = 2};

class SimpleFactoryTest : public testing::Test {
protected:
    // The call list outlives a test, so entries left by an earlier one would break the exact
    // comparisons.
    void SetUp() override { test::InitCalls().clear(); }
    // The locator is static as well. Left in place, it would give later tests a leader they do not
    // expect.
    void TearDown() override { SimpleFactory::SetLeaderLocator(nullptr); }

    // Pools are looked up by template object, so this depends on Load returning the same template
    // the factory used. The path must name an existing template, because the result is
    // dereferenced.
    const PoolManager::Pool* PoolOf(std::string_view path) const {
        return manager.PoolOf(*engine::Resources::Load<engine::Prefab>(path));
    }

    test::FixtureContent content{"content"};
    engine::Runtime runtime;
    PoolManager& manager = *runtime.CreateGameObject("PoolManager").AddComponent<PoolManager>();
};

TEST_F(SimpleFactoryTest, PoolWarmMakesThreeHundredInactiveProjectilesOfEachKind) {
    SimpleFactory::PoolWarm();
    for (const char* path : {"Bullet", "TraceBullet"}) {
        const PoolManager::Pool* pool = PoolOf(path);
        ASSERT_NE(pool, nullptr) << path;
        EXPECT_EQ(pool->Count(), 300) << path;
        EXPECT_EQ(pool->CountUsedItems(), 0) << path;
        EXPECT_FALSE(pool->list().back().Item->activeSelf()) << path;
    }
    // The manager's object plus 300 copies of each of the two kinds.
    EXPECT_EQ(runtime.objectCount(), 601u);

    // Spawning after the warm-up must draw on the warmed copies. If the factory used another
    // template object, a second pool would appear and the object count would rise above 601.
    SimpleFactory::SpawnBullet(1.f, {}, {0.f, 0.f, 1.f}, 10, 1, "Enemy", kShot, 0.f);
    EXPECT_EQ(PoolOf("Bullet")->Count(), 300);
    EXPECT_EQ(runtime.objectCount(), 601u);
}

// One row of the table below: the name becomes part of the test name, so it must be unique and
// made of letters, digits or underscores. The spawn is stored as a function because it may only
// run inside the test, once a runtime exists.
struct SpawnCase {
    const char* name;
    std::function<void()> spawn;
    std::string call;  // as the probe records it
};

class SimpleFactorySpawnTest : public SimpleFactoryTest,
                               public testing::WithParamInterface<SpawnCase> {};

// With the leader at (2,0,10), the skill effects start 3.3 behind on z: 10 - 3.3 = 6.7. The titan
// stands at height 0, while the ball is raised by 0.8 times its second argument, 0.8 * 2.5 = 2.
// The other cases carry their own position and do not depend on the leader. The recorded text
// includes the position, so the copy must be placed before its initialiser runs.
TEST_P(SimpleFactorySpawnTest, PlacesTheCopyAndInitialisesIt) {
    SimpleFactory::SetLeaderLocator(
        [] { return std::optional<glm::vec3>(glm::vec3(2.f, 0.f, 10.f)); });
    GetParam().spawn();
    EXPECT_THAT(test::InitCalls(), ElementsAre(GetParam().call));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimpleFactorySpawnTest,
    testing::Values(SpawnCase{"Bullet",
                              [] {
                                  SimpleFactory::SpawnBullet(30.f, {1.f, 0.5f, 2.f},
                                                             {0.f, 0.f, 1.f}, 25, 7, "Enemy", kShot,
                                                             0.f);
                              },
                              "Bullet at (1,0.5,2): InitDir(30,(0,0,1),25,7,Enemy,"
                              "{2,3,true,40,1.5,1.25,1,4,true,2})"},
                    SpawnCase{"RedBullet",
                              [] {
                                  // The default-constructed parameters show up as zeros and false
                                  // in the expected text, so this case also covers their initial
                                  // values.
                                  SimpleFactory::SpawnRedBullet(12.f, {0.f, 1.f, 9.f},
                                                                {0.f, 0.f, -1.f}, 40, 3, "Player",
                                                                SkillParamData{}, 0.f);
                              },
                              "RedBullet at (0,1,9): InitDir(12,(0,0,-1),40,3,Player,"
                              "{0,0,false,0,0,0,0,0,false,0})"},
                    SpawnCase{"TraceBullet",
                              [] {
                                  // The null target at the end is what the probe records as none.
                                  SimpleFactory::SpawnTraceBullet(20.f, {0.f, 1.f, 0.f},
                                                                  {3.f, 0.f, 8.f}, 30, 5, "Enemy",
                                                                  kShot, nullptr);
                              },
                              "TraceBullet at (0,1,0): Init(20,(3,0,8),30,5,Enemy,"
                              "{2,3,true,40,1.5,1.25,1,4,true,2},none)"},
                    SpawnCase{"BossTimeBullet",
                              [] {
                                  SimpleFactory::SpawnBossTimeBullet(50.f, {-1.f, 1.f, 0.f},
                                                                     {0.f, 0.f, 1.f}, 60, 9,
                                                                     "Enemy", kShot);
                              },
                              "BossTimeBullet at (-1,1,0): Init(50,(0,0,1),60,9,Enemy,"
                              "{2,3,true,40,1.5,1.25,1,4,true,2})"},
                    SpawnCase{"Bomb",
                              [] {
                                  SimpleFactory::SpawnBomb({4.f, 0.f, 12.f}, 80.f, 2.5f);
                              },
                              "Bomb at (4,0,12): Init(80,2.5)"},
                    SpawnCase{"DashTitan", [] { SimpleFactory::SpawnTitan(100.f, 2.f, 15.f, 3.f); },
                              "DashTitan at (2,0,6.7): Init(100,2,15,3)"},
                    SpawnCase{"ThrowBall", [] { SimpleFactory::SpawnThrowBall(60.f, 2.5f); },
                              "ThrowBall at (2,2,6.7): Init(60,2.5)"}),
    [](const testing::TestParamInfo<SpawnCase>& info) { return std::string(info.param.name); });

// A yaw of 90 degrees turns forward from +z to +x. The same copy is then released and spawned with
// 0, and must face +z again, so a reused bullet does not keep the rotation of its last shot.
TEST_F(SimpleFactoryTest, BulletRotationSetsTheYawOnlyWhenGiven) {
    SimpleFactory::SpawnBullet(1.f, {}, {0.f, 0.f, 1.f}, 10, 1, "Enemy", kShot, 90.f);
    engine::GameObject* const bullet = PoolOf("Bullet")->list().front().Item.Get();
    const glm::vec3 forward = bullet->transform().forward();
    EXPECT_NEAR(forward.x, 1.f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.f, 1e-5f);

    PoolManager::ReleaseObject(bullet);
    SimpleFactory::SpawnBullet(1.f, {}, {0.f, 0.f, 1.f}, 10, 1, "Enemy", kShot, 0.f);
    // The pool holds a single copy, so the second spawn has to reuse it; otherwise the check on
    // the rotation would prove nothing.
    ASSERT_EQ(PoolOf("Bullet")->list().front().Item.Get(), bullet);
    EXPECT_NEAR(bullet->transform().forward().z, 1.f, 1e-5f);
}

TEST_F(SimpleFactoryTest, TraceBulletReturnsThePlacementOfItsCopy) {
    engine::Transform* const placed =
        SimpleFactory::SpawnTraceBullet(1.f, {0.f, 0.f, 3.f}, {}, 10, 1, "Enemy", kShot, nullptr);
    ASSERT_NE(placed, nullptr);
    // The returned transform belongs to the pooled copy itself, so it can be reused for another
    // shot once that copy is released.
    EXPECT_EQ(placed, &PoolOf("TraceBullet")->list().front().Item->transform());
    EXPECT_TRUE(placed->gameObject().activeInHierarchy());
}

// Both ways of having no leader are covered: no locator at all, then a locator that returns an
// empty optional. The origin stands in for the leader, giving z = 0 - 3.3 = -3.3 and a ball height
// of 0.8 * 1 = 0.8. The effect is still spawned, with one message each.
TEST_F(SimpleFactoryTest, SkillEffectsWithoutALeaderStartBehindTheOriginAndLogIt) {
    const test::LogCapture capture;
    SimpleFactory::SpawnTitan(1.f, 1.f, 1.f, 1.f);
    SimpleFactory::SetLeaderLocator([] { return std::optional<glm::vec3>(); });
    SimpleFactory::SpawnThrowBall(1.f, 1.f);
    EXPECT_THAT(test::InitCalls(), ElementsAre("DashTitan at (0,0,-3.3): Init(1,1,1,1)",
                                               "ThrowBall at (0,0.8,-3.3): Init(1,1)"));
    const std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("no squad leader to place DashTitan"));
    EXPECT_THAT(lines[1], HasSubstr("no squad leader to place ThrowBall"));
}

// Loads no content itself, unlike the fixture above. Each test has to choose a content root before
// its first spawn.
class SimpleFactoryBrokenContentTest : public testing::Test {
protected:
    engine::Runtime runtime;
    PoolManager& manager = *runtime.CreateGameObject("PoolManager").AddComponent<PoolManager>();
};

// A copy is taken from the pool before the missing component is noticed, so the factory has to
// hand it back. The checks on the Bullet pool confirm this: the pool exists, nothing in it is in
// use and its copy is inactive. A trace bullet returns null in this case, so callers must check
// the result.
TEST_F(SimpleFactoryBrokenContentTest, TemplateWithoutItsInitialiserIsLoggedAndReturned) {
    const test::FixtureContent content("uninitialised");
    test::InitCalls().clear();
    const test::LogCapture capture;
    SimpleFactory::SpawnBullet(1.f, {}, {}, 10, 1, "Enemy", kShot, 0.f);
    EXPECT_EQ(SimpleFactory::SpawnTraceBullet(1.f, {}, {}, 10, 1, "Enemy", kShot, nullptr),
              nullptr);
    SimpleFactory::SpawnBomb({}, 1.f, 1.f);

    const std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], HasSubstr("template 'Bullet' has no component implementing "
                                    "game::IBulletInit"));
    EXPECT_THAT(lines[1], HasSubstr("'TraceBullet'"));
    EXPECT_THAT(lines[2], HasSubstr("'Bomb'"));
    const auto* pool = manager.PoolOf(*engine::Resources::Load<engine::Prefab>("Bullet"));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountUsedItems(), 0);
    EXPECT_FALSE(pool->list().front().Item->activeSelf());
    EXPECT_THAT(test::InitCalls(), IsEmpty());
}

TEST_F(SimpleFactoryBrokenContentTest, MissingTemplateSpawnsNothing) {
    const test::FixtureContent content("uninitialised/resources");  // no templates at all here
    const test::LogCapture capture;
    SimpleFactory::PoolWarm();
    SimpleFactory::SpawnRedBullet(1.f, {}, {}, 10, 1, "Enemy", kShot, 0.f);
    // Only the manager's object exists, so a template that fails to load leaves no empty copy
    // behind.
    EXPECT_EQ(runtime.objectCount(), 1u);
    // Two messages come from the warm-up, one for each projectile kind, and one from the red
    // bullet.
    EXPECT_EQ(capture.lines().size(), 3u);
}

// Guards against a template being remembered across a change of content root. The first Bomb
// initialises normally. The second comes from content whose Bomb lacks the component, so a
// remembered template would show up as a recorded call and no message.
TEST_F(SimpleFactoryBrokenContentTest, ATemplateIsReadAgainFromANewContentRoot) {
    {
        const test::FixtureContent content("content");
        test::InitCalls().clear();
        SimpleFactory::SpawnBomb({1.f, 0.f, 2.f}, 3.f, 4.f);
        EXPECT_THAT(test::InitCalls(), ElementsAre("Bomb at (1,0,2): Init(3,4)"));
    }
    const test::FixtureContent content("uninitialised");  // its Bomb has no initialiser
    const test::LogCapture capture;
    test::InitCalls().clear();
    SimpleFactory::SpawnBomb({1.f, 0.f, 2.f}, 3.f, 4.f);
    EXPECT_THAT(test::InitCalls(), IsEmpty());
    // Contains is used because only this message matters here; others may be logged beside it.
    EXPECT_THAT(capture.lines(), Contains(HasSubstr("template 'Bomb' has no component")));
}

// The fixture content copied, so that a template's file can be broken.
class SimpleFactoryPreloadTest : public SimpleFactoryBrokenContentTest {
protected:
    // The member content has already set the root to the fixture directory, so that is what gets
    // copied. Pointing the root at the copy afterwards lets a test overwrite template files
    // without touching the shared fixtures.
    void SetUp() override {
        test::InitCalls().clear();
        std::filesystem::copy(engine::Resources::contentRoot(), dir.path(),
                              std::filesystem::copy_options::recursive);
        engine::Resources::SetContentRoot(dir.path());
        // A leader at the origin gives the skill effects a known place and keeps the message about
        // a missing leader out of the log, whose lines are counted below.
        SimpleFactory::SetLeaderLocator([] { return std::optional<glm::vec3>(glm::vec3(0.f)); });
    }
    void TearDown() override { SimpleFactory::SetLeaderLocator(nullptr); }
    // Truncates the file and leaves text that cannot be parsed as JSON, so any later read of this
    // template fails visibly. It must only be called after SetUp has filled the directory.
    void BreakTemplate(std::string_view path) const {
        std::ofstream(dir.path() / "resources" / (std::string(path) + ".json"), std::ios::trunc)
            << "{ not";
    }

    const test::FixtureContent content{"content"};  // restores the content root afterwards
    const test_support::TempDir dir;
};

// The templates a run spawns only now and then, each with a spawn of it.
struct PreloadCase {
    // Serves both as the template's path and, with .json added, as its file name under resources.
    const char* path;
    std::function<void()> spawn;
    std::string call;  // as the probe records it
};

// The leader is at the origin in these tests, so the titan is expected at z = -3.3 and the ball at
// height 0.8 * 1 with the same z. The red bullet carries its own position.
const PreloadCase kPreloadCases[] = {
    {"DashTitan", [] { SimpleFactory::SpawnTitan(5.f, 1.f, 2.f, 3.f); },
     "DashTitan at (0,0,-3.3): Init(5,1,2,3)"},
    {"ThrowBall", [] { SimpleFactory::SpawnThrowBall(6.f, 1.f); },
     "ThrowBall at (0,0.8,-3.3): Init(6,1)"},
    {"RedBullet",
     [] {
         SimpleFactory::SpawnRedBullet(12.f, {0.f, 1.f, 9.f}, {0.f, 0.f, -1.f}, 40, 3, "Player",
                                       SkillParamData{}, 0.f);
     },
     "RedBullet at (0,1,9): InitDir(12,(0,0,-1),40,3,Player,{0,0,false,0,0,0,0,0,false,0})"},
};

// All the files are broken between the preload and the first spawn. A spawn that went back to disk
// would fail to parse and record no call, so the expected text proves the preloaded template was
// used.
TEST_F(SimpleFactoryPreloadTest, APreloadedTemplateSpawnsWithoutReadingItsFileAgain) {
    SimpleFactory::PreloadSkillTemplates();
    for (const PreloadCase& c : kPreloadCases) {
        BreakTemplate(c.path);
    }
    for (const PreloadCase& c : kPreloadCases) {
        test::InitCalls().clear();
        c.spawn();
        EXPECT_THAT(test::InitCalls(), ElementsAre(c.call)) << c.path;
    }
}

TEST_F(SimpleFactoryPreloadTest, ABrokenTemplateIsLoggedAtThePreloadAndLaterSpawnsNothing) {
    // Remembers the intact copy made in SetUp, because the content root changes in every round and
    // each broken copy has to start from good files.
    const std::filesystem::path fixture = engine::Resources::contentRoot();
    for (const PreloadCase& c : kPreloadCases) {
        SCOPED_TRACE(c.path);
        const test_support::TempDir broken;  // only this case's template is broken
        std::filesystem::copy(fixture, broken.path(), std::filesystem::copy_options::recursive);
        std::ofstream(broken.path() / "resources" / (std::string(c.path) + ".json"),
                      std::ios::trunc)
            << "{ not";
        // Switching to a new root also makes the factory read its templates again, so each round
        // starts without those loaded in the previous one.
        engine::Resources::SetContentRoot(broken.path());
        const test::LogCapture capture;
        SimpleFactory::PreloadSkillTemplates();
        const std::vector<std::string> lines = capture.lines();
        // The other templates are intact and load silently, so the single line must be about the
        // broken one.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr(c.path));

        test::InitCalls().clear();
        c.spawn();
        EXPECT_THAT(test::InitCalls(), IsEmpty());
        EXPECT_EQ(capture.lines().size(), 1u);  // logged once, not again at the spawn
        // The temporary directory is removed at the end of this round, so the root must not keep
        // pointing to it.
        engine::Resources::SetContentRoot(fixture);
    }
    // Neither the preloads nor the failed spawns created an object; only the manager's remains.
    EXPECT_EQ(runtime.objectCount(), 1u);
}

}  // namespace simple_factory_test
}  // namespace game
