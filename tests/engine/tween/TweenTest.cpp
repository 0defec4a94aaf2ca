/*
 * Checks the life of a tween from creation to removal by ticking the fixture's manager by hand and
 * reading back the values it wrote. Tweens are made through the Do... functions, shaped by chained
 * setters, and take their start value late, so tests often move the object between creation and
 * the first tick. Tick sizes are chosen so that linear positions come out as simple fractions of
 * the way. The later tests cover stale handles, creation order and callbacks that change the set
 * of tweens during a tick.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenFixture.h"

namespace engine {
namespace tween_test {

using TweenTest = TweenFixture;

float LocalX(const Transform& t) {
    return t.localPosition().x;
}

TEST_F(TweenTest, MovesFromTheValueAtItsFirstTickToTheEnd) {
    Transform& t = NewTransform();
    int completed = 0;
    const Tween tween =
        DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    t.SetLocalPosition({2.f, 7.f, 0.f});  // moved after creation: the tween starts from here
    Tick(0.25f);
    // The start is 2, not 0, so a quarter of the way is 2 + 8 * 0.25 = 4, and 0.75 s gives 8.
    EXPECT_FLOAT_EQ(LocalX(t), 4.f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 7.f);  // other axes untouched
    Tick(0.5f);
    EXPECT_FLOAT_EQ(LocalX(t), 8.f);
    EXPECT_TRUE(tween.IsPlaying());
    // This brings the total to 1.25 s of a 1 s tween: the overshoot is clamped to the end value,
    // on-complete runs once and the handle goes dead.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(LocalX(t), 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Transform& t = NewTransform();
    DoLocalMoveX(t, 10.f, 1.f);
    Tick(0.5f);
    // Out-quad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear ease would give 5.
    EXPECT_FLOAT_EQ(LocalX(t), 7.5f);
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItHasPassed) {
    Transform& t = NewTransform();
    const Tween tween = DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    Tick(0.25f);
    t.SetLocalPosition({4.f, 0.f, 0.f});  // still waiting: the start is taken later
    // The two ticks use up the 0.5 s delay exactly, so the tween stands at its start with no
    // elapsed time. Elapsed leaves the delay out.
    Tick(0.25f);
    EXPECT_FLOAT_EQ(LocalX(t), 4.f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.f);
    Tick(0.5f);  // 0.5 s into the tween
    // Half of the way from the late start: 4 + 6 * 0.5 = 7.
    EXPECT_FLOAT_EQ(LocalX(t), 7.f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);
}

TEST_F(TweenTest, LoopTypesShapeEachLoop) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        // Times are absolute. At 1.25 s the second loop is a quarter done: restart gives 2.5 and
        // yoyo, running back, 7.5. Incremental adds the whole distance per loop, so 1.5 s gives 10
        // + 5 = 15. An even yoyo count ends at the start, an odd one at the end.
        std::vector<std::pair<float, float>> timeline;  // (time since start, x)
    };
    const Case cases[] = {
        {"restart", LoopType::kRestart, 2, {{0.5f, 5.f}, {1.25f, 2.5f}, {2.f, 10.f}, {3.f, 10.f}}},
        {"yoyo", LoopType::kYoyo, 2, {{0.5f, 5.f}, {1.f, 10.f}, {1.25f, 7.5f}, {2.f, 0.f}}},
        {"yoyo odd", LoopType::kYoyo, 3, {{1.5f, 5.f}, {2.5f, 5.f}, {3.f, 10.f}}},
        {"incremental", LoopType::kIncremental, 3, {{0.5f, 5.f}, {1.5f, 15.f}, {3.f, 30.f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform(c.name);
        int completed = 0;
        DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
        });
        float now = 0.f;
        for (const auto& [time, x] : c.timeline) {
            // Turns the absolute time into the step since the last entry. A step may cross a loop
            // boundary, as from 0.5 to 1.25 s, and the restart case also ticks on after its end to
            // show that the value and the completion count hold.
            Tick(time - now);
            now = time;
            EXPECT_NEAR(LocalX(t), x, 1e-4f) << "at " << time;
        }
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingBackAndForth) {
    Transform& t = NewTransform();
    const Tween tween =
        DoLocalMoveX(t, 345.f, 1.2f).SetEase(Ease::Linear).SetLoops(-1, LoopType::kYoyo);
    // With endless loops there is no finite total, so the duration is reported as infinity.
    EXPECT_TRUE(std::isinf(tween.Duration()));
    for (int i = 0; i < 100; ++i) {
        Tick(0.12f);  // 12 s: ten whole loops
    }
    // Ten loops is an even number, so the yoyo is back at its start. The tolerance absorbs the
    // rounding of a hundred added steps.
    EXPECT_NEAR(LocalX(t), 0.f, 0.05f);
    Tick(0.6f);
    EXPECT_NEAR(LocalX(t), 172.5f, 0.05f);
    EXPECT_TRUE(tween.IsPlaying());
    // With false, Elapsed gives the time inside the current loop, 0.6 s, rather than the 12.6 s
    // played in all.
    EXPECT_NEAR(tween.Elapsed(false), 0.6f, 1e-3f);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    Transform& t = NewTransform();
    t.SetLocalPosition({3.f, 1.f, 0.f});
    // The end is an offset here: (3, 1, 0) + (2, 0, -1) = (5, 1, -1).
    DoLocalMove(t, {2.f, 0.f, -1.f}, 1.f).SetRelative();
    Tick(1.f);
    EXPECT_EQ(t.localPosition(), glm::vec3(5.f, 1.f, -1.f));
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    Transform& scaled = NewTransform("scaled");
    Transform& unscaled = NewTransform("unscaled");
    DoLocalMoveX(scaled, 10.f, 1.f).SetEase(Ease::Linear);
    DoLocalMoveX(unscaled, 10.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    Tick(0.5f, 0.f);
    EXPECT_FLOAT_EQ(LocalX(scaled), 0.f);
    EXPECT_FLOAT_EQ(LocalX(unscaled), 5.f);
    // Half speed gives the scaled tween its first 0.25 s, so it reaches 2.5, while the unscaled
    // one gets the full 0.5 s and finishes.
    Tick(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(LocalX(scaled), 2.5f);
    EXPECT_FLOAT_EQ(LocalX(unscaled), 10.f);
}

TEST_F(TweenTest, AFrameTimeThatIsNotAFiniteTimeFromZeroMovesNothing) {
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity(), -0.25f}) {
        SCOPED_TRACE(bad);
        Transform& moved = NewTransform("moved");
        Transform& sequenced = NewTransform("sequenced");
        int completed = 0;
        // This tween reads the unscaled time and the sequence below the scaled one, so a bad value
        // in either field of the time state would show.
        DoLocalMoveX(moved, 10.f, 1.f).SetEase(Ease::Linear).SetUpdate(true);
        NewSequence()
            .Append(DoLocalMoveX(sequenced, 10.f, 1.f).SetEase(Ease::Linear))
            .OnComplete([&] { ++completed; });
        // Puts both tweens in mid-flight first, so that a bad tick could show up as a jump, a
        // finish or a NaN position.
        Tick(0.25f);
        TimeState time;
        time.deltaTime = bad;
        time.unscaledDeltaTime = bad;
        tweens.Tick(time);
        EXPECT_FLOAT_EQ(LocalX(moved), 2.5f);
        EXPECT_FLOAT_EQ(LocalX(sequenced), 2.5f);
        Tick(0.5f);  // the bad tick held them; they go on from where they were
        EXPECT_FLOAT_EQ(LocalX(moved), 7.5f);
        EXPECT_FLOAT_EQ(LocalX(sequenced), 7.5f);
        Tick(0.25f);
        EXPECT_FLOAT_EQ(LocalX(moved), 10.f);
        EXPECT_FLOAT_EQ(LocalX(sequenced), 10.f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(tweens.aliveCount(), 0u);
    }
}

TEST_F(TweenTest, TweenDiesWithItsTargetObject) {
    Transform& t = NewTransform();
    Transform& other = NewTransform("other");
    int completed = 0;
    int killed = 0;
    const Tween tween =
        DoLocalMoveX(t, 10.f, 1.f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    DoLocalMoveX(other, 10.f, 1.f);
    Tick(0.25f);
    // The tween is still registered after this call; the next tick finds the target gone and ends
    // it through on-kill, without on-complete.
    runtime.DestroyImmediate(&t.gameObject());
    Tick(0.25f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(tweens.aliveCount(), 1u);

    // A deferred destroy at the end of a frame too.
    runtime.Destroy(&other.gameObject());
    // The deferred destroy is carried out within this frame, and the Tick that follows drops the
    // tween.
    runtime.Frame(0.1f);
    Tick(0.25f);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(TweenTest, LinkedOwnerAlsoEndsTheTween) {
    Transform& t = NewTransform();
    GameObject& owner = runtime.CreateGameObject("owner");
    // The link adds a second object whose destruction ends the tween, though the target itself
    // lives on. As the owner goes before the first tick, x is still 0.
    const Tween tween = DoLocalMoveX(t, 10.f, 1.f).SetLink(owner);
    runtime.DestroyImmediate(&owner);
    Tick(0.25f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FLOAT_EQ(LocalX(t), 0.f);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsOnCompleteOnce) {
    Transform& t = NewTransform();
    int completed = 0;
    int updated = 0;
    const Tween tween =
        DoLocalMoveX(t, 10.f, 1.f).SetDelay(5.f).OnUpdate([&] { ++updated; }).OnComplete([&] {
            ++completed;
        });
    tween.Pause();
    // Completing works on a paused tween and skips the 5 s delay. It writes the end value, runs
    // on-update and on-complete once, and removes the tween, so the second call finds a dead
    // handle.
    tween.Complete();
    tween.Complete();
    Tick(1.f);
    EXPECT_FLOAT_EQ(LocalX(t), 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updated, 1);
    EXPECT_FALSE(tween.IsActive());

    Transform& quiet = NewTransform("quiet");
    const Tween silent = DoLocalMoveX(quiet, 4.f, 1.f).OnComplete([&] { ++completed; });
    // Passing false still writes the end value but leaves on-complete out, so the count stays at
    // the 1 from the first tween.
    silent.Complete(false);
    EXPECT_FLOAT_EQ(LocalX(quiet), 4.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    Transform& t = NewTransform();
    const Tween tween =
        DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::kYoyo);
    Tick(1.25f);  // backwards half of the second loop
    // An endless tween has no last loop to jump to, so the current one is finished instead. The
    // second yoyo loop runs from 10 back to 0, which is why x ends at 0 and not at 10.
    tween.Complete();
    EXPECT_FLOAT_EQ(LocalX(t), 0.f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithCompleteFinishesFirst) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    int completed = 0;
    // Kill(true) writes the end value and runs on-complete before removal. The plain Kill below
    // drops the tween where it stands, still at 0.
    DoLocalMoveX(a, 10.f, 1.f).OnComplete([&] { ++completed; }).Kill(true);
    DoLocalMoveX(b, 10.f, 1.f).OnComplete([&] { ++completed; }).Kill();
    EXPECT_FLOAT_EQ(LocalX(a), 10.f);
    EXPECT_FLOAT_EQ(LocalX(b), 0.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(TweenTest, PausedTweensHoldStillUntilPlayed) {
    Transform& t = NewTransform();
    const Tween tween = DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear);
    Tick(0.25f);
    tween.Pause();
    Tick(0.5f);
    EXPECT_FLOAT_EQ(LocalX(t), 2.5f);
    EXPECT_FALSE(tween.IsPlaying());
    // A paused tween is alive but not counted as playing.
    EXPECT_EQ(tweens.playingCount(), 0u);
    tween.Play();
    Tick(0.25f);
    // The 0.5 s spent paused do not count: 0.25 s before and 0.25 s after make half of the way.
    EXPECT_FLOAT_EQ(LocalX(t), 5.f);
}

// The reusable hit bounce: made once, paused, kept when finished, restarted on every hit.
TEST_F(TweenTest, KeptTweenRestartsFromItsCapturedStart) {
    Transform& t = NewTransform();
    int completed = 0;
    // Without auto-kill the finished tween stays alive, so the same handle can be restarted for
    // each hit.
    const Tween bounce = DoScale(t, 1.2f, 0.1f)
                             .SetEase(Ease::Linear)
                             .SetAutoKill(false)
                             .OnComplete([&] { ++completed; })
                             .Pause();
    Tick(0.05f);
    EXPECT_EQ(t.localScale(), glm::vec3(1.f));
    for (int hit = 1; hit <= 3; ++hit) {
        // Restart both writes the start value at once and sets the tween playing, so no Play call
        // is needed. The start stays 1 on later hits; taking it afresh from the finished scale
        // would make the tween begin at 1.2.
        bounce.Restart();
        EXPECT_EQ(t.localScale(), glm::vec3(1.f));
        Tick(0.05f);
        EXPECT_NEAR(t.localScale().x, 1.1f, 1e-5f);
        Tick(0.05f);
        EXPECT_NEAR(t.localScale().x, 1.2f, 1e-5f);
        EXPECT_TRUE(bounce.IsComplete());
        EXPECT_TRUE(bounce.IsActive());
        EXPECT_EQ(completed, hit);
    }
    bounce.Play();  // a finished tween does not play again without a restart
    Tick(0.05f);
    EXPECT_EQ(completed, 3);
}

TEST_F(TweenTest, RestartMidwayGoesBackToTheStartAndWaitsTheDelayAgain) {
    Transform& t = NewTransform();
    const Tween tween = DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    Tick(1.f);
    EXPECT_FLOAT_EQ(LocalX(t), 5.f);
    tween.Restart();
    // The start value is written by Restart itself, before any tick.
    EXPECT_FLOAT_EQ(LocalX(t), 0.f);
    // Spends the 0.5 s delay a second time, so the object has not moved yet. The next 0.25 s are a
    // quarter of the way, 2.5.
    Tick(0.5f);
    EXPECT_FLOAT_EQ(LocalX(t), 0.f);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(LocalX(t), 2.5f);
}

TEST_F(TweenTest, FromPlaysFromTheGivenValueToTheCurrentOne) {
    Transform& t = NewTransform();
    t.SetLocalPosition({2.f, 0.f, 0.f});
    // From swaps the ends: the given 10 is written immediately and the object's own 2 becomes the
    // goal. Halfway is then 10 - 8 * 0.5 = 6.
    DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(LocalX(t), 10.f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(LocalX(t), 6.f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(LocalX(t), 2.f);
}

TEST_F(TweenTest, EulerRotationTakesTheShortWayRound) {
    Transform& t = NewTransform();
    // From 170 to -170 degrees is 20 degrees through 180 but 340 through 0. At the midpoint
    // forward is -z on the short way and would be +z on the long one.
    t.SetLocalEulerAngles({0.f, 170.f, 0.f});
    DoLocalRotate(t, {0.f, -170.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Tick(0.5f);  // through 180, not through 0
    EXPECT_NEAR(t.forward().z, -1.f, 1e-4f);
    Tick(0.5f);
    // Compares directions rather than angles, since one rotation can be written as different Euler
    // triples.
    const glm::vec3 expected =
        glm::quat(glm::radians(glm::vec3(0.f, -170.f, 0.f))) * glm::vec3(0.f, 0.f, 1.f);
    EXPECT_NEAR(glm::length(t.forward() - expected), 0.f, 1e-4f);
}

TEST_F(TweenTest, QuaternionAndLookAtRotationsSlerp) {
    Transform& t = NewTransform();
    DoRotateQuaternion(t, glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)), 1.f)
        .SetEase(Ease::Linear);
    Tick(0.5f);
    // A linear slerp over 90 degrees has turned by 45 at half time. At the end, +z turned 90
    // degrees about y points along +x.
    EXPECT_NEAR(glm::degrees(glm::angle(t.rotation())), 45.f, 1e-3f);
    Tick(0.5f);
    EXPECT_NEAR(glm::length(t.forward() - glm::vec3(1.f, 0.f, 0.f)), 0.f, 1e-4f);

    Transform& looker = NewTransform("looker");
    looker.SetPosition({0.f, 2.f, 0.f});
    // The point lies at the looker's own height, so the result is a pure turn towards -z with no
    // pitch.
    DoLookAt(looker, {0.f, 2.f, -5.f}, 0.25f);
    Tick(0.25f);
    EXPECT_NEAR(glm::length(looker.forward() - glm::vec3(0.f, 0.f, -1.f)), 0.f, 1e-4f);
}

TEST_F(TweenTest, WorldMovesFollowTheParent) {
    Transform& parent = NewTransform("parent");
    parent.SetPosition({100.f, 0.f, 0.f});
    Transform& child = runtime.CreateGameObject("child", &parent).transform();
    // Order matters here: the child's tween is older, so in the single tick it reaches (110, 5, 0)
    // first and is then carried 3 along z by its parent. Made the other way round, the child would
    // end at z 0.
    DoMove(child, {110.f, 5.f, 0.f}, 1.f);
    DoMoveZ(parent, 3.f, 1.f);
    Tick(1.f);
    EXPECT_NEAR(glm::length(child.position() - glm::vec3(110.f, 5.f, 3.f)), 0.f, 1e-4f);
}

TEST_F(TweenTest, GenericFloatTweenDrivesAnyProperty) {
    GameObject& owner = runtime.CreateGameObject("owner");
    float fov = 42.8f;
    std::vector<float> seen;
    // The getter and setter can reach any variable; the object passed first is what the tween's
    // life is tied to.
    DoFloat(
        &owner, [&fov] { return fov; }, [&fov](float v) { fov = v; }, 60.f, 1.5f)
        .SetEase(Ease::OutCubic)
        .OnUpdate([&] { seen.push_back(fov); });
    Run(1.5f, 0.5f);
    ASSERT_EQ(seen.size(), 3u);
    // On-update runs after the setter, so the log holds freshly written values. The first of the
    // three ticks is a third of the way in, and 17.2 is the distance from 42.8 to 60.
    EXPECT_NEAR(seen[0], 42.8f + 17.2f * Evaluate(Ease::OutCubic, 1.f / 3.f), 1e-4f);
    EXPECT_FLOAT_EQ(fov, 60.f);
}

TEST_F(TweenTest, BadArgumentsGiveNoTweenOrASafeOne) {
    float value = 0.f;
    // Without an owner no tween is made, and the dead handle still accepts a whole chain of calls.
    const Tween orphan = DoFloat(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f);
    EXPECT_FALSE(orphan.IsActive());
    orphan.SetEase(Ease::InQuad).SetLoops(3).Restart().Kill();  // all no-ops

    Transform& t = NewTransform();
    int completed = 0;
    // Negative, zero and NaN durations all count as instant, even with endless loops, and a
    // negative delay as none. One tick of no time therefore completes all three and puts 5 on each
    // axis.
    DoLocalMoveX(t, 5.f, -1.f).OnComplete([&] { ++completed; });
    DoLocalMoveY(t, 5.f, 0.f).SetLoops(-1).OnComplete([&] { ++completed; });
    DoLocalMoveZ(t, 5.f, std::nanf("")).SetDelay(-3.f).OnComplete([&] { ++completed; });
    Tick(0.f);
    EXPECT_EQ(t.localPosition(), glm::vec3(5.f));
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
    Transform& t = NewTransform();
    const Tween old = DoLocalMoveX(t, 10.f, 1.f);
    old.Kill();
    const Tween fresh = DoLocalMoveY(t, 10.f, 1.f).SetEase(Ease::Linear);
    EXPECT_EQ(fresh.id().index, old.id().index);  // the slot was reused
    // Both handles now hold the same index, so the index alone cannot tell them apart; the calls
    // through the old one must still leave the new tween alone.
    old.Kill();
    old.SetEase(Ease::InQuad).SetDelay(3.f).Pause();
    EXPECT_FALSE(old.IsActive());
    Tick(0.5f);
    // Linear halfway. The in-quad ease sent through the old handle would give 2.5 here, and its
    // delay or pause would give 0.
    EXPECT_FLOAT_EQ(t.localPosition().y, 5.f);
    EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenTest, TicksInCreationOrderAfterSlotsAreReused) {
    std::vector<std::string> order;
    GameObject& owner = runtime.CreateGameObject("owner");
    float sink = 0.f;
    // Makes a tween that logs its name on each update. The name is captured by value because the
    // parameter is gone when the callback runs, and 10 s is long enough that none of them ends
    // during the test.
    const auto make = [&](std::string name) {
        return DoFloat(
                   &owner, [&] { return sink; }, [&](float v) { sink = v; }, 1.f, 10.f)
            .OnUpdate([&order, name] { order.push_back(name); });
    };
    make("a");
    const Tween b = make("b");
    make("c");
    Tick(0.1f);
    b.Kill();
    make("d");  // takes b's slot but plays after c
    order.clear();
    Tick(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "d"}));
}

// A tween that plays again, between ticks or from a callback, keeps its place in the creation
// order: one after the callback's tween still moves in that tick, one before it from the next.
TEST_F(TweenTest, TweensPlayedAgainTickInTheirPlaceInTheCreationOrder) {
    std::vector<std::string> order;
    GameObject& owner = runtime.CreateGameObject("owner");
    float sink = 0.f;
    // Holds the handles in creation order, so index 0 is a and index 4 is e, and lets the callback
    // further down reach them.
    std::vector<Tween> made;
    const auto make = [&](std::string name) {
        made.push_back(DoFloat(
                           &owner, [&] { return sink; }, [&](float v) { sink = v; }, 1.f, 10.f)
                           .SetAutoKill(false)
                           .OnUpdate([&order, name] { order.push_back(name); }));
    };
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        make(name);
    }
    made[1].Pause();
    made[3].Pause();
    Tick(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "e"}));
    // Resumed in the reverse of their creation order, to show that the place in the tick does not
    // depend on when Play was called.
    made[3].Play();
    made[1].Play();
    order.clear();
    Tick(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    made[0].Pause();
    made[4].Pause();
    Tick(0.1f);  // both leave the tick's list
    // Setting on-update again replaces the logging callback from make, so this one has to log c
    // itself.
    made[2].OnUpdate([&] {
        order.push_back("c");
        made[0].Play();  // before c: from the next tick
        made[4].Play();  // after c: in this one
    });
    order.clear();
    Tick(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "d", "e"}));
    order.clear();
    Tick(0.1f);
    // With a back in the list, the callback's Play calls now reach tweens that are already playing
    // and change nothing, so each name shows up once.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
    Transform& t = NewTransform();
    Transform& other = NewTransform("other");
    const Tween victim = DoLocalMoveX(other, 10.f, 1.f);
    int chained = 0;
    DoLocalMoveX(t, 10.f, 0.5f).OnComplete([&] {
        // Chained step: starts moving on the next tick, not this one.
        DoLocalMoveY(t, 4.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++chained; });
        // The victim was made first and has already moved in this tick; it must still be gone when
        // the tick is over.
        victim.Kill();
    });
    // This tween ends within the 0.5 s tick, so the callback runs once and makes 300 tweens. They
    // last 0.1 s and are finished by the next tick.
    DoLocalMoveZ(t, 1.f, 0.25f).OnUpdate([&] {
        for (int i = 0; i < 300; ++i) {  // grows the pool mid-tick
            DoScaleX(other, 2.f, 0.1f);
        }
    });
    Tick(0.5f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.f);
    Tick(0.25f);
    // The chained tween got nothing of the tick that made it, so 0.25 s of its 0.5 s gives half of
    // 4.
    EXPECT_FLOAT_EQ(t.localPosition().y, 2.f);
    Tick(0.25f);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(TweenTest, TweenMayKillOrRestartItselfFromItsCallbacks) {
    Transform& t = NewTransform();
    // Declared before the tween is made, so that the callback can capture the handle by reference
    // and use it once it is assigned.
    Tween self;
    int updates = 0;
    self = DoLocalMoveX(t, 10.f, 1.f).OnUpdate([&] {
        if (++updates == 2) {
            self.Kill();
        }
    });
    Tick(0.25f);
    Tick(0.25f);
    Tick(0.25f);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(self.IsActive());

    int completions = 0;
    Tween again;
    again = DoLocalMoveY(t, 1.f, 0.5f).OnComplete([&] {
        if (++completions < 3) {
            // Restarting from on-complete keeps the tween from being removed at its end. Three
            // rounds of 0.5 s fit in the 2 s run, and the third does not restart, so the tween
            // goes then.
            again.Restart();
        }
    });
    Run(2.f);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
    Transform& a = NewTransform("a");
    Transform& b = NewTransform("b");
    DoLocalMoveX(a, 1.f, 1.f);
    DoScale(a, 2.f, 1.f);
    DoLocalMoveX(b, 1.f, 1.f);
    // Kill by target returns how many tweens it ended: the move and the scale on a, but not the
    // move on b.
    EXPECT_EQ(tweens.Kill(a), 2);
    EXPECT_EQ(tweens.aliveCount(), 1u);
    int completed = 0;
    DoLocalMoveY(b, 3.f, 1.f).OnComplete([&] { ++completed; });
    // With true, the tweens are finished before removal, so b gets both end values. Only the
    // second of them has a callback, hence a count of 1.
    tweens.KillAll(true);
    EXPECT_EQ(tweens.aliveCount(), 0u);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(b.localPosition(), glm::vec3(1.f, 3.f, 0.f));
}

TEST_F(TweenTest, CompleteAllWithoutCallbacksSettlesPlayingTweensOnly) {
    Transform& t = NewTransform();
    int callbacks = 0;
    DoLocalMoveX(t, 10.f, 1.f).OnComplete([&] { ++callbacks; }).OnUpdate([&] { ++callbacks; });
    DoLocalMoveY(t, 10.f, 1.f).SetLoops(-1).OnComplete([&] { ++callbacks; });
    const Tween paused = DoScale(t, 3.f, 1.f).Pause();
    // Finishes what is playing without running callbacks, the endless tween by ending its current
    // loop at 10. The paused scale is skipped, so it keeps its value of 1 and stays as the one
    // tween alive.
    tweens.CompleteAll();
    EXPECT_EQ(callbacks, 0);
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 10.f);
    EXPECT_EQ(t.localScale(), glm::vec3(1.f));
    EXPECT_TRUE(paused.IsActive());
    EXPECT_EQ(tweens.aliveCount(), 1u);
}

}  // namespace tween_test
}  // namespace engine
