/*
 * Exercises coroutines owned by a component. A started coroutine runs at once up to its first wait
 * and is then resumed by runtime frames, until it finishes or its owner is deactivated or
 * destroyed. Host supplies the coroutine bodies and logs how far they got; the tests step the
 * runtime and compare that log with the number of coroutines still running.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/Coroutine.h"

namespace engine {
namespace coroutine_test {

class Host : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Coroutine Waits() {
        log.push_back("begin");
        co_await WaitForSeconds{0.5f};
        log.push_back("after 0.5");
        co_await WaitForSecondsRealtime{1.f};
        log.push_back("after real 1");
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag");
    }

    Coroutine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }

    Coroutine DisablesItself() {
        log.push_back("before");
        gameObject().SetActive(false);
        log.push_back("after");  // runs to the next wait, then the coroutine is gone
        co_await NextFrame{};
        log.push_back("never");
    }

    Coroutine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class CoroutineTest : public testing::Test {
protected:
    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            runtime.Frame(dt);
        }
    }
    Runtime runtime;
    // Built from runtime, so it must stay declared after it.
    Host& host = *runtime.CreateGameObject("host").AddComponent<Host>();
};

TEST_F(CoroutineTest, WaitsForScaledRealAndCondition) {
    const auto id = StartCoroutine(host, host.Waits());
    EXPECT_EQ(host.log, (std::vector<std::string>{"begin"}));
    Time::SetTimeScale(0.f);
    // Ten frames of 0.1 s make 1 s, twice the wait, yet none of it counts at scale 0.
    Step(10);
    EXPECT_EQ(host.log.size(), 1u);  // scaled wait is frozen while paused
    Time::SetTimeScale(1.f);
    Step(5);
    EXPECT_EQ(host.log.back(), "after 0.5");
    Time::SetTimeScale(0.f);
    Step(10);  // real time runs on
    EXPECT_EQ(host.log.back(), "after real 1");
    // The condition is still false, so the coroutine stays suspended; once the flag is set, a
    // single frame is enough.
    Step(3);
    EXPECT_TRUE(runtime.coroutines().IsRunning(id));
    host.flag = true;
    Step(1);
    EXPECT_EQ(host.log.back(), "flag");
    EXPECT_FALSE(runtime.coroutines().IsRunning(id));
}

TEST_F(CoroutineTest, DeactivationStopsOwnedCoroutines) {
    StartCoroutine(host, host.Forever());
    Step(2);
    // One tick from the start itself and one from each of the two frames.
    EXPECT_EQ(host.log.size(), 3u);
    host.gameObject().SetActive(false);
    host.gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(host.log.size(), 3u);
    EXPECT_EQ(runtime.coroutines().running(), 0u);
}

TEST_F(CoroutineTest, StoppingFromInsideItsOwnRunIsSafe) {
    StartCoroutine(host, host.DisablesItself());
    // Reactivating the owner does not bring the stopped coroutine back.
    host.gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(host.log, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(runtime.coroutines().running(), 0u);
}

TEST_F(CoroutineTest, DestroyedOwnerEndsCoroutineAndExceptionsAreContained) {
    StartCoroutine(host, host.Throws());
    // The first frame resumes the coroutine into the throw. The exception must not escape from
    // Frame, and the coroutine no longer counts as running.
    Step(2);
    EXPECT_EQ(runtime.coroutines().running(), 0u);
    StartCoroutine(host, host.Forever());
    runtime.Destroy(&host.gameObject());
    Step(3);
    EXPECT_EQ(runtime.coroutines().running(), 0u);
}

TEST_F(CoroutineTest, InactiveOwnerCannotStart) {
    host.gameObject().SetActive(false);
    // Id 0 means that nothing was started: not even the part before the first wait runs.
    EXPECT_EQ(StartCoroutine(host, host.Forever()), 0u);
    EXPECT_TRUE(host.log.empty());
}

}  // namespace coroutine_test
}  // namespace engine
