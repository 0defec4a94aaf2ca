/*
 * Drives a runtime in 0.1 s frames and counts timer callbacks to pin down when a timer fires.
 * Timers hang on an owner component, run on game time unless the last Attach argument asks for
 * real time, and end with a cancel or the owner's destruction. Each test attaches first, then
 * steps up to the due moment.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/Timers.h"

namespace engine {
namespace timers_test {

class Owner : public Component {};

class TimersTest : public testing::Test {
protected:
    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            runtime.Frame(dt);
        }
    }
    Runtime runtime;
    // Declared after runtime because members initialise in order, and this one needs a live
    // runtime to create its object.
    Owner& owner = *runtime.CreateGameObject("owner").AddComponent<Owner>();
};

TEST_F(TimersTest, GameTimeTimerWaitsWhilePaused) {
    Time::SetTimeScale(0.f);
    int fired = 0;
    runtime.timers().Attach(owner, 3.5f, [&] { ++fired; });
    Step(100);
    EXPECT_EQ(fired, 0);
    Time::SetTimeScale(1.f);
    Step(34);  // 3.4 s of game time
    EXPECT_EQ(fired, 0);
    Step(1);
    EXPECT_EQ(fired, 1);
    Step(50);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, RealTimeTimerFiresWhilePaused) {
    Time::SetTimeScale(0.f);
    int fired = 0;
    runtime.timers().Attach(
        owner, 2.f, [&] { ++fired; }, true);
    Step(19);
    EXPECT_EQ(fired, 0);
    Step(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, DestroyedOwnerCancelsTimer) {
    int fired = 0;
    runtime.timers().Attach(owner, 1.f, [&] { ++fired; });
    Step(9);  // 0.9 s; the owner goes at the end of this moment, before the timer is due
    runtime.DestroyImmediate(&owner.gameObject());
    Step(5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(runtime.timers().pending(), 0u);
}

TEST_F(TimersTest, FireInAttachOrderAndCallbacksMayAttachMore) {
    std::vector<int> order;
    runtime.timers().Attach(owner, 0.2f, [&] {
        order.push_back(1);
        // Even with no delay, a timer attached from a callback waits for the next frame: after two
        // frames the order is 1, 2, and 3 joins on the third.
        runtime.timers().Attach(owner, 0.f, [&] { order.push_back(3); });
    });
    runtime.timers().Attach(owner, 0.2f, [&] { order.push_back(2); });
    Step(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Step(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimersTest, CancelledTimerNeverFires) {
    int fired = 0;
    const auto id = runtime.timers().Attach(owner, 0.1f, [&] { ++fired; });
    runtime.timers().Cancel(id);
    Step(3);
    EXPECT_EQ(fired, 0);
}

}  // namespace timers_test
}  // namespace engine
