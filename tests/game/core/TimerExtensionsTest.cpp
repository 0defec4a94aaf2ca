/*
 * Checks on which frame an attached timer runs its action, by stepping the engine's frames by hand
 * and reading its clocks. Tests share the fixture's runtime, owner and list of recorded values: a
 * test attaches a timer, advances time with Run or a single Frame, then looks at what was
 * recorded. Real time moves by each frame's dt, while game time also depends on the time scale.
 */
#include "game/core/TimerExtensions.h"

#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/LogCapture.h"

namespace game {
namespace timer_extensions_test {

using testing::ElementsAre;

class Owner : public engine::Component {};

// Attaches a timer from its first Update, as game code does.
class AttachOnUpdate : public engine::Component {
public:
    void Update() override {
        // The negative start value marks that no timer is attached yet, so later updates don't
        // attach another.
        if (attachedAt < 0.0) {
            attachedAt = engine::Time::time();
            TimerExtensions::AttachTimer(*this, 0.5f, [this] { firedAt = engine::Time::time(); });
        }
    }
    double attachedAt = -1.0;
    double firedAt = -1.0;
};

class TimerExtensionsTest : public testing::Test {
protected:
    // Runs frames of dt real seconds until `seconds` of real time have passed.
    void Run(double seconds, float dt = 0.05f) {
        // The tolerance absorbs rounding in the summed dt, which could otherwise add a frame; 0.1
        // s in steps of 0.05 s gives two frames.
        for (double t = 0.0; t + 1e-6 < seconds; t += dt) {
            runtime.Frame(dt);
        }
    }

    engine::Runtime runtime;
    // Initialised from runtime, so runtime must stay declared above it.
    Owner& owner = *runtime.CreateGameObject("owner").AddComponent<Owner>();
    std::vector<double> fired;
};

TEST_F(TimerExtensionsTest, GameTimeTimerWaitsWhilePausedThenCountsGameTime) {
    engine::Time::SetTimeScale(0.f);
    TimerExtensions::AttachTimer(owner, 3.5f, [this] { fired.push_back(engine::Time::time()); });
    Run(10.0);
    EXPECT_TRUE(fired.empty());

    engine::Time::SetTimeScale(1.f);
    // 3.4 s is 68 frames; the two frames of the next Run bring game time to 3.5.
    Run(3.4);
    EXPECT_TRUE(fired.empty());
    Run(0.1);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 3.5, 1e-4);
    Run(5.0);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerExtensionsTest, RealTimeTimerFiresOnTimeWhilePaused) {
    engine::Time::SetTimeScale(0.f);
    TimerExtensions::AttachTimer(
        owner, 2.f, [this] { fired.push_back(engine::Time::unscaledTime()); }, true);
    Run(1.95);
    EXPECT_TRUE(fired.empty());
    Run(0.05);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 2.0, 1e-4);
    EXPECT_EQ(engine::Time::time(), 0.0);
}

TEST_F(TimerExtensionsTest, OwnerDestroyedJustBeforeTheEndCancelsTheAction) {
    TimerExtensions::AttachTimer(owner, 1.f, [this] { fired.push_back(engine::Time::time()); });
    Run(0.9);
    // About 0.1 s is still left on the timer here, and the next Run goes well past it.
    runtime.Destroy(&owner.gameObject());
    Run(2.0);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerExtensionsTest, TimersDueInOneFrameRunInAttachOrder) {
    std::vector<int> order;
    TimerExtensions::AttachTimer(owner, 0.3f, [&order] { order.push_back(1); });
    TimerExtensions::AttachTimer(owner, 0.2f, [&order] { order.push_back(2); });
    TimerExtensions::AttachTimer(owner, 0.25f, [&order] { order.push_back(3); });
    // One long frame makes all three due at once; ordering by duration would give 2, 3, 1.
    runtime.Frame(0.3f);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

TEST_F(TimerExtensionsTest, DurationCountsFromTheAttachingFrame) {
    Run(1.0);
    auto& attacher = *runtime.CreateGameObject("attacher").AddComponent<AttachOnUpdate>();
    Run(2.0);
    // firedAt stays at -1 if the action never ran, which would make the difference below
    // meaningless.
    ASSERT_GE(attacher.firedAt, 0.0);
    EXPECT_NEAR(attacher.firedAt - attacher.attachedAt, 0.5, 1e-4);
}

TEST_F(TimerExtensionsTest, InvalidDurationIsLoggedAndFiresOnTheNextFrame) {
    const test::LogCapture capture;
    TimerExtensions::AttachTimer(owner, -1.f, [this] { fired.push_back(1.0); });
    TimerExtensions::AttachTimer(owner, std::numeric_limits<float>::quiet_NaN(),
                                 [this] { fired.push_back(2.0); });
    // Both messages are there before a frame has run. The 1.0 and 2.0 recorded by the actions only
    // tell them apart and are not times.
    EXPECT_EQ(capture.lines().size(), 2u);
    runtime.Frame(0.01f);
    EXPECT_THAT(fired, ElementsAre(1.0, 2.0));
}

}  // namespace timer_extensions_test
}  // namespace game
