/*
 * Runs the pool with numbered objects and compares the recorded callbacks with the expected
 * sequence. An object is made, enabled when handed out, disabled when taken back, and then waits
 * in a queue for the next Get. The tests cover that cycle, clearing, building in steps,
 * prefilling, and pools with few or no callbacks.
 */
#include "game/core/FrameworkObjectPool.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/LogCapture.h"

namespace game {
namespace framework_object_pool_test {

using testing::ElementsAre;
using testing::IsEmpty;

// Objects are numbered in construction order; every callback is recorded with its argument.
class FrameworkObjectPoolTest : public testing::Test {
protected:
    using Pool = Framework::ObjectPool<int, std::string>;

    // The callbacks capture this fixture and write to its log, so a pool made here must not
    // outlive it. The number is raised before use, so the first object is 1.
    Pool MakePool() {
        return Pool([this](const std::string& o) { return Record("make", ++made, o); },
                    [this](const int& obj, const std::string& o) { Record("destroy", obj, o); },
                    [this](const int& obj, const std::string& o) { Record("enable", obj, o); },
                    [this](const int& obj, const std::string& o) { Record("disable", obj, o); });
    }
    // Returns the object so that the construct callback can record and create in one expression.
    int Record(const char* what, int obj, const std::string& o) {
        calls.push_back(std::string(what) + " " + std::to_string(obj) + " " + o);
        return obj;
    }

    int made = 0;
    std::vector<std::string> calls;
};

TEST_F(FrameworkObjectPoolTest, TakenBackObjectsAreReusedOldestFirst) {
    Pool pool = MakePool();
    EXPECT_EQ(pool.Get("a"), 1);
    EXPECT_EQ(pool.Get("b"), 2);
    EXPECT_EQ(pool.Get("c"), 3);
    pool.Remove(2, "x");
    pool.Remove(1, "y");
    EXPECT_THAT(pool.GetAll(), ElementsAre(3));

    // Object 2 was taken back before 1, so it comes out first. Once both are out again the queue
    // is empty, and the next Get has to make 4.
    EXPECT_EQ(pool.Get("d"), 2);
    EXPECT_EQ(pool.Get("e"), 1);
    EXPECT_EQ(pool.Get("f"), 4);
    // Objects are listed in the order they were handed out, so a reused one goes to the end.
    EXPECT_THAT(pool.GetAll(), ElementsAre(3, 2, 1, 4));
    EXPECT_THAT(calls, ElementsAre("make 1 a", "enable 1 a", "make 2 b", "enable 2 b", "make 3 c",
                                   "enable 3 c", "disable 2 x", "disable 1 y", "enable 2 d",
                                   "enable 1 e", "make 4 f", "enable 4 f"));
}

TEST_F(FrameworkObjectPoolTest, RemovingAnObjectNotHandedOutDoesNothing) {
    Pool pool = MakePool();
    pool.Get("a");
    pool.Remove(1, "x");
    calls.clear();
    pool.Remove(1, "again");
    pool.Remove(9, "never");
    EXPECT_THAT(calls, IsEmpty());
    // The second Remove of object 1 must not queue it twice, or two later Gets would hand out the
    // same object.
    EXPECT_EQ(pool.disabledCount(), 1u);
}

TEST_F(FrameworkObjectPoolTest, ClearWithDestroyHandsEverythingToTheDestroyCallback) {
    Pool pool = MakePool();
    pool.Get("a");
    pool.Get("a");
    pool.Get("a");
    pool.Remove(2, "x");
    calls.clear();
    pool.Clear(true, "z");
    // Objects in use go first, then the waiting ones, and none is disabled beforehand.
    EXPECT_THAT(calls, ElementsAre("destroy 1 z", "destroy 3 z", "destroy 2 z"));
    EXPECT_EQ(pool.enabledCount(), 0u);
    EXPECT_EQ(pool.disabledCount(), 0u);
    // The pool is still usable after clearing and makes a new object, since nothing is left to
    // reuse.
    EXPECT_EQ(pool.Get("b"), 4);
}

TEST_F(FrameworkObjectPoolTest, ClearWithoutDestroyTakesEverythingBack) {
    Pool pool = MakePool();
    pool.Get("a");
    pool.Get("a");
    calls.clear();
    pool.Clear(false, "z");
    EXPECT_THAT(calls, ElementsAre("disable 1 z", "disable 2 z"));
    EXPECT_THAT(pool.GetAll(), IsEmpty());
    EXPECT_EQ(pool.Get("b"), 1);
}

TEST_F(FrameworkObjectPoolTest, ConstructStepQueuesAllButTheLast) {
    Pool pool = MakePool();
    pool.constructStep = 3;
    // Makes 1, 2 and 3, queues 1 and 2 and returns 3. The returned object is neither enabled nor
    // listed by GetAll: Add only builds, while Get hands out.
    EXPECT_EQ(pool.Add("a"), 3);
    EXPECT_EQ(pool.disabledCount(), 2u);
    EXPECT_THAT(pool.GetAll(), IsEmpty());
    EXPECT_EQ(pool.Get("b"), 1);
}

TEST_F(FrameworkObjectPoolTest, PrefillMakesWaitingObjectsUpToTheTotalAskedFor) {
    Pool pool = MakePool();
    pool.Get("a");
    // The total counts objects in use: with one out, reaching 3 takes two more. They are made
    // without an enable or disable call.
    pool.Prefill(3, "p");
    EXPECT_EQ(pool.enabledCount(), 1u);
    EXPECT_EQ(pool.disabledCount(), 2u);
    pool.Prefill(2, "q");  // already holds more
    EXPECT_EQ(pool.disabledCount(), 2u);
    EXPECT_THAT(calls, ElementsAre("make 1 a", "enable 1 a", "make 2 p", "make 3 p"));

    // The waiting objects are handed out before anything new is made.
    calls.clear();
    EXPECT_EQ(pool.Get("b"), 2);
    EXPECT_EQ(pool.Get("c"), 3);
    EXPECT_THAT(calls, ElementsAre("enable 2 b", "enable 3 c"));
}

// Remove and Clear have no callbacks to run here and must simply skip them.
TEST_F(FrameworkObjectPoolTest, OnlyTheConstructCallbackIsRequired) {
    Framework::ObjectPool<int, int> pool([](const int& o) { return o * 10; });
    EXPECT_EQ(pool.Get(4), 40);
    pool.Remove(40, 0);
    pool.Clear(true, 0);
    EXPECT_EQ(pool.disabledCount(), 0u);
}

TEST_F(FrameworkObjectPoolTest, MissingConstructCallbackIsLoggedAndHandsOutNothing) {
    // Placed before the pool so that errors are caught from its construction onwards.
    const test::LogCapture capture;
    Framework::ObjectPool<int*, int> pool(nullptr);
    EXPECT_EQ(pool.Get(1), nullptr);
    EXPECT_EQ(pool.Add(1), nullptr);
    EXPECT_THAT(pool.GetAll(), IsEmpty());
    const std::vector<std::string> lines = capture.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "error: Construct callback is null.");
}

}  // namespace framework_object_pool_test
}  // namespace game
