/*
 * Exercises sequences, which put tweens, intervals and callbacks on one timeline and play them as
 * a unit. The tests build a sequence with chained calls, advance it through the fixture's Tick,
 * and compare transforms, logged callbacks and the count of live tweens with values worked out by
 * hand. A tween added to a sequence still counts as alive, but the sequence alone drives and ends
 * it. Sequences have to be put together before they start, since later additions are refused.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/tween/TweenFixture.h"

namespace engine {
namespace sequence_test {

class SequenceTest : public TweenFixture {
protected:
    // Logs "tick:event" so tests can check both the order and the moment of every callback.
    Action Log(std::string event) {
        // Captures this, so the tick number is read when the callback fires, not when it is built.
        return [this, event = std::move(event)] {
            log.push_back(std::to_string(ticks) + ":" + event);
        };
    }
    void TickLogged(float dt) {
        // Raised before the tick, so callbacks fired by the first tick are logged under 1.
        ++ticks;
        Tick(dt);
    }

    std::vector<std::string> log;
    int ticks = 0;
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceTweensOnOneTimeline) {
    Transform& t = NewTransform();
    // X runs from 0 to 1 s, Y joins it at 0 and ends at 0.5, Z follows from 1 to 2, and the
    // inserted scale fills 0.5 to 1 without making the timeline longer. That gives 2 s.
    const Sequence sequence = NewSequence()
                                  .Append(DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear))
                                  .Join(DoLocalMoveY(t, 4.f, 0.5f).SetEase(Ease::Linear))
                                  .Append(DoLocalMoveZ(t, 6.f, 1.f).SetEase(Ease::Linear))
                                  .Insert(0.5f, DoScaleX(t, 3.f, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(sequence.Duration(), 2.f);
    Tick(0.25f);
    // At 0.25 s X has covered a quarter of 10 and Y half of 4; the scale has not begun.
    EXPECT_EQ(t.localPosition(), glm::vec3(2.5f, 2.f, 0.f));
    EXPECT_FLOAT_EQ(t.localScale().x, 1.f);
    Tick(0.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(7.5f, 4.f, 0.f));
    // At 0.75 s the scale is half-way from 1 to 3.
    EXPECT_FLOAT_EQ(t.localScale().x, 2.f);
    Tick(0.5f);
    // At 1.25 s Z is a quarter through: 6 * 0.25 = 1.5.
    EXPECT_EQ(t.localPosition(), glm::vec3(10.f, 4.f, 1.5f));
    EXPECT_FLOAT_EQ(t.localScale().x, 3.f);
    Tick(0.75f);
    EXPECT_EQ(t.localPosition(), glm::vec3(10.f, 4.f, 6.f));
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(SequenceTest, CallbacksAndNestedCompletionsFireAtTheirTimesInTimelineOrder) {
    GameObject& owner = runtime.CreateGameObject("owner");
    float value = 0.f;
    NewSequence()
        .Append(DoFloat(
                    &owner, [&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f)
                    .OnComplete(Log("tween done")))
        .AppendCallback(Log("at 1"))
        .AppendInterval(0.5f)
        .AppendCallback(Log("at 1.5"))
        .InsertCallback(0.f, Log("at 0"))
        .InsertCallback(0.25f, Log("at 0.25"))
        .OnComplete(Log("sequence done"));
    for (int i = 0; i < 8; ++i) {
        TickLogged(0.25f);
    }
    // Order follows the timeline, not the calls: the callbacks inserted last at 0 and 0.25 come
    // first. At 1 s, reached by tick 4, the nested completion comes before the callback appended
    // after it.
    EXPECT_EQ(log, (std::vector<std::string>{"1:at 0", "1:at 0.25", "4:tween done", "4:at 1",
                                             "6:at 1.5", "6:sequence done"}));
}

TEST_F(SequenceTest, NestedTweensKeepTheirOwnDelayAndLoops) {
    Transform& t = NewTransform();
    const Sequence sequence = NewSequence()
                                  .Append(DoLocalMoveX(t, 10.f, 0.5f)
                                              .SetEase(Ease::Linear)
                                              .SetDelay(0.5f)
                                              .SetLoops(2, LoopType::kYoyo))
                                  .AppendCallback(Log("end"))
                                  .SetDelay(1.f);
    // The nested tween takes 0.5 s of delay plus two loops of 0.5 s. The sequence's own delay of 1
    // s is not counted.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    TickLogged(1.25f);  // 0.25 s into the sequence: the nested delay is still running
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.f);
    // Now 0.75 s into the sequence and 0.25 s into the first loop, which is half of 10.
    TickLogged(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.f);
    TickLogged(0.5f);  // half-way back
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.f);
    EXPECT_TRUE(log.empty());
    // 2.5 s in all: the 1 s delay plus the full 1.5 s, so the yoyo is back at its start and the
    // callback is due.
    TickLogged(0.25f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"4:end"}));
}

TEST_F(SequenceTest, CallbackOnlySequenceRunsOnTheNextTick) {
    const Sequence sequence = NewSequence().AppendCallback(Log("now")).OnComplete(Log("done"));
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.f);
    EXPECT_TRUE(log.empty());
    // A step of zero is enough to run a timeline of zero length.
    TickLogged(0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"1:now", "1:done"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, PrependIntervalShiftsEverythingLater) {
    Transform& t = NewTransform();
    const Sequence sequence = NewSequence()
                                  .Append(DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear))
                                  .AppendCallback(Log("end"))
                                  .PrependInterval(0.5f);
    // The interval goes in front of what was already added: the move now spans 0.5 to 1.5 s and
    // the callback sits at 1.5 s.
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
    TickLogged(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.f);
    TickLogged(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.f);
    TickLogged(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"3:end"}));
}

TEST_F(SequenceTest, RestartLoopsRewindTheTimelineAndRepeatCallbacks) {
    Transform& t = NewTransform();
    int ends = 0;
    int completed = 0;
    NewSequence()
        .Append(DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ends; })
        .SetLoops(3)
        .OnComplete([&] { ++completed; });
    Tick(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.f);
    // 1.25 s in all: the first loop has ended, x was put back, and the second loop is 0.25 s in.
    Tick(0.75f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.5f);
    EXPECT_EQ(ends, 1);
    // This one tick passes the ends of loops two and three. The callback fires for both, while
    // OnComplete fires once for the whole sequence.
    Tick(1.75f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.f);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Transform& t = NewTransform();
    int ends = 0;
    NewSequence()
        .Append(DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear))
        .Append(DoLocalMoveY(t, 4.f, 1.f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ends; })
        .SetLoops(2, LoopType::kYoyo);
    Tick(1.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(10.f, 2.f, 0.f));
    Tick(1.f);  // 0.5 s back from the end
    EXPECT_EQ(t.localPosition(), glm::vec3(10.f, 2.f, 0.f));
    // 3.5 s in all, so the 2 s timeline has run back to 0.5 s: Y is fully undone and X is
    // half-way.
    Tick(1.f);
    EXPECT_EQ(t.localPosition(), glm::vec3(5.f, 0.f, 0.f));
    Tick(0.5f);
    EXPECT_EQ(t.localPosition(), glm::vec3(0.f));
    // The callback sits at the turning point and does not fire again on the way back.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(SequenceTest, SequenceEaseBendsTheWholeTimeline) {
    Transform& t = NewTransform();
    NewSequence().Append(DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear)).SetEase(Ease::OutQuint);
    Tick(0.5f);
    // The sequence's ease turns elapsed time into a timeline position. The nested move is linear,
    // so x shows that eased position directly.
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.f * Evaluate(Ease::OutQuint, 0.5f));
}

// The ad-not-ready tip: paused, on real time, eased as a whole, kept and restarted on demand.
TEST_F(SequenceTest, KeptRealTimeSequenceReplaysFromItsStartOnRestart) {
    Transform& tip = NewTransform("tip");
    tip.SetLocalScale({1.f, 0.f, 1.f});
    int shown = 0;
    const Sequence hint = NewSequence(&tip)
                              .Append(DoScale(tip, glm::vec3(1.f), 0.7f))
                              .AppendInterval(1.f)
                              .Append(DoScale(tip, glm::vec3(1.f, 0.f, 1.f), 0.35f))
                              .SetEase(Ease::OutQuint)
                              .SetUpdate(true)
                              .SetAutoKill(false)
                              .OnComplete([&] { ++shown; })
                              .Pause();
    // The sequence runs on real time, so stopped game time would not hold it; it stays put because
    // it is paused.
    Tick(1.f, 0.f);
    EXPECT_FLOAT_EQ(tip.localScale().y, 0.f);
    for (int round = 1; round <= 2; ++round) {
        hint.Restart();
        EXPECT_FLOAT_EQ(tip.localScale().y, 0.f);
        Tick(0.25f, 0.f);  // eased, this is already inside the hold
        // The timeline lasts 0.7 + 1 + 0.35 = 2.05 s. Progress 0.25 / 2.05 is about 0.122, which
        // OutQuint turns into about 0.478, or 0.98 s: after the growth ends at 0.7 and before the
        // shrinking starts at 1.7.
        EXPECT_FLOAT_EQ(tip.localScale().y, 1.f);
        Tick(2.f, 0.f);
        EXPECT_FLOAT_EQ(tip.localScale().y, 0.f);
        EXPECT_TRUE(hint.IsComplete());
        EXPECT_EQ(shown, round);
    }
    // With auto-kill off, the finished sequence and its two scale tweens stay alive; the interval
    // adds nothing to the count.
    EXPECT_EQ(tweens.aliveCount(), 3u);
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
    Transform& t = NewTransform();
    int killed = 0;
    const Tween inner = DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).OnKill([&] { ++killed; });
    const Sequence sequence = NewSequence().Append(inner).OnKill([&] { ++killed; }).Pause();
    EXPECT_EQ(tweens.playingCount(), 0u);
    EXPECT_EQ(tweens.aliveCount(), 2u);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.f);  // the inner tween does not play on its own
    // Calls on an owned tween have no effect. Had SetLoops(4) been accepted, the duration below
    // would be 4 instead of 1.
    inner.Kill();
    inner.Pause();
    inner.SetLoops(4);
    EXPECT_TRUE(inner.IsActive());
    EXPECT_FALSE(inner.IsPlaying());
    EXPECT_FLOAT_EQ(sequence.Duration(), 1.f);
    sequence.Play();
    // A nested tween reports the playing state of its parent.
    EXPECT_TRUE(inner.IsPlaying());
    Tick(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.f);
    EXPECT_FALSE(inner.IsComplete());
    sequence.Kill();
    EXPECT_FALSE(inner.IsActive());
    // Killing the sequence kills the nested tween too, and each runs its own OnKill.
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(SequenceTest, DestroyedNestedTargetIsSkippedAndTheRestPlaysOn) {
    Transform& coin = NewTransform("coin");
    Transform& other = NewTransform("other");
    int released = 0;
    NewSequence()
        .Append(DoLocalMoveX(coin, 10.f, 1.f))
        .Join(DoLocalMoveX(other, 10.f, 1.f))
        .AppendCallback([&] { ++released; });
    Tick(0.25f);
    // The coin's tween loses its target a quarter of the way in. Its place on the timeline
    // remains, so the callback still fires at 1 s.
    runtime.DestroyImmediate(&coin.gameObject());
    Tick(1.f);
    EXPECT_EQ(released, 1);
    EXPECT_FLOAT_EQ(other.localPosition().x, 10.f);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(SequenceTest, SequenceDiesWithItsOwner) {
    Transform& t = NewTransform();
    GameObject& owner = runtime.CreateGameObject("owner");
    int fired = 0;
    NewSequence(&owner).Append(DoLocalMoveX(t, 10.f, 1.f)).AppendCallback([&] { ++fired; });
    Tick(0.25f);
    // The sequence is tied to owner, not to the transform it moves: t still exists, yet the
    // callback is never reached.
    runtime.DestroyImmediate(&owner);
    Tick(1.f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(SequenceTest, CompleteFiresTheRemainingCallbacksOnceAndCompleteAllFiresNone) {
    Transform& t = NewTransform();
    const auto build = [&](const char* name) {
        return NewSequence()
            .InsertCallback(0.f, Log(std::string(name) + "@0"))
            .Append(DoLocalMoveX(t, 10.f, 1.f))
            .InsertCallback(0.5f, Log(std::string(name) + "@0.5"))
            .AppendCallback(Log(std::string(name) + "@1"))
            .OnComplete(Log(std::string(name) + " done"));
    };
    const Sequence first = build("a");
    TickLogged(0.25f);
    // Tick 1 already fired the callback at 0, so this runs those at 0.5 and 1 and then OnComplete.
    // The second call finds nothing left to do.
    first.Complete();
    first.Complete();
    EXPECT_EQ(log, (std::vector<std::string>{"1:a@0", "1:a@0.5", "1:a@1", "1:a done"}));
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.f);

    log.clear();
    t.SetLocalPosition(glm::vec3(0.f));
    build("b");
    // Passing false moves the tweens to their end values without callbacks, and the tick after it
    // does not fire them late either.
    tweens.CompleteAll(false);
    TickLogged(0.25f);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.f);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

TEST_F(SequenceTest, CallbackMayKillItsSequenceOrCreateTweens) {
    Transform& t = NewTransform();
    // Declared first because the callback captures it by reference and needs the finished handle
    // when it fires.
    Sequence doomed;
    doomed = NewSequence()
                 .Append(DoLocalMoveX(t, 10.f, 1.f))
                 .InsertCallback(0.5f,
                                 [&] {
                                     log.push_back("first");
                                     doomed.Kill();
                                 })
                 .InsertCallback(0.5f, Log("second"))
                 .OnComplete(Log("done"));
    NewSequence().AppendInterval(0.5f).AppendCallback(
        [&] { DoLocalMoveY(t, 4.f, 1.f).SetEase(Ease::Linear); });
    // Passes 0.5 s in both sequences. The kill in the first callback must also stop the second
    // one, due at the same moment, and OnComplete.
    Tick(1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.f);  // created during the tick: moves from the next
    Tick(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 2.f);
    EXPECT_EQ(tweens.aliveCount(), 1u);
}

TEST_F(SequenceTest, RefusesTweensItCannotOwnAndChangesOnceStarted) {
    Transform& t = NewTransform();
    const Tween shared = DoLocalMoveX(t, 10.f, 1.f);
    const Sequence first = NewSequence().Append(shared);
    const Sequence second = NewSequence().Append(shared);  // already owned by the first
    EXPECT_FLOAT_EQ(second.Duration(), 0.f);
    // A sequence cannot contain itself, so its duration does not change.
    first.Append(first);
    EXPECT_FLOAT_EQ(first.Duration(), 1.f);

    const Tween running = DoScale(t, 2.f, 1.f);
    Tick(0.25f);
    const Tween late = DoLocalMoveY(t, 1.f, 1.f);
    first.Append(late);  // started: refused, the tween plays on its own
    EXPECT_FLOAT_EQ(first.Duration(), 1.f);
    EXPECT_TRUE(late.IsActive());
    // One tween has already been ticked and the other handle is empty. Neither is taken, which
    // leaves the sequence at zero length.
    const Sequence third = NewSequence().Append(running).Append(Tween());
    EXPECT_FLOAT_EQ(third.Duration(), 0.f);
    Tick(0.25f);
    EXPECT_TRUE(late.IsPlaying());
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    Transform& t = NewTransform();
    int ends = 0;
    const Sequence inner =
        NewSequence().Append(DoLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear)).AppendCallback([&] {
            ++ends;
        });
    // One loop lasts 1.5 s: the interval and then the 1 s inner sequence.
    NewSequence().AppendInterval(0.5f).Append(inner).SetLoops(2);
    Tick(1.f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.f);
    Tick(0.75f);  // 0.25 s into the second loop: the inner timeline was rewound
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.f);
    EXPECT_EQ(ends, 1);
    // 2.5 s in all is 1 s into the second loop, and so 0.5 s into the inner timeline again.
    Tick(0.75f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 5.f);
    Tick(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 10.f);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

// The coin flight: move and grow at once, fly to the counter after 0.6 s, released at 1.3 s.
TEST_F(SequenceTest, LaterStartingTweenTakesOverAProperty) {
    Transform& coin = NewTransform("coin");
    coin.SetLocalScale(glm::vec3(0.f));
    const glm::vec3 spread(120.f, -40.f, 0.f);
    const glm::vec3 counter(-300.f, 600.f, 0.f);
    int released = 0;
    // The spread move runs until 0.7 s and the flight starts at 0.6 s, so for 0.1 s both target
    // the coin's position and the one that started later must win.
    NewSequence()
        .Insert(0.f, DoLocalMove(coin, spread, 0.7f).SetEase(Ease::OutQuint))
        .Join(DoScale(coin, 1.f, 0.5f).SetEase(Ease::OutQuint))
        .Insert(0.6f, DoMove(coin, counter, 0.7f))
        .InsertCallback(1.3f, [&] { ++released; });
    Run(0.5f, 0.1f);
    EXPECT_NEAR(coin.localScale().x, 1.f, 1e-5f);
    Run(0.2f, 0.1f);  // 0.7 s: the spread move ended, but the flight already owns the position
    EXPECT_GT(glm::length(coin.position() - spread), 1.f);
    Run(0.6f, 0.1f);
    EXPECT_NEAR(glm::length(coin.position() - counter), 0.f, 1e-3f);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

}  // namespace sequence_test
}  // namespace engine
