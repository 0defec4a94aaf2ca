// Callbacks that change the set of tweens while a tick walks it: killing a tween, starting one in
// a slot just freed, destroying a target before its tween's turn.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenFixture.h"

namespace engine {
namespace tween_reentry_test {

using TweenReentryTest = TweenFixture;

struct KillCase {
    const char* name;
    bool victimFirst;     // the victim ticks before the killer
    bool fromOnComplete;  // the killer kills from on-complete rather than on-update
    int victimUpdates;    // the victim's on-update calls in the killing tick
};

// One tick of 0.5 s: the killer ends then (on-complete) or updates then (on-update).
TEST_F(TweenReentryTest, AKillFromAnotherTweensCallbackStopsTheVictimAtOnce) {
    const KillCase cases[] = {
        {"victim after, on-update", false, false, 0},
        {"victim after, on-complete", false, true, 0},
        {"victim before, on-update", true, false, 1},
        {"victim before, on-complete", true, true, 1},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& killerTarget = NewTransform("killer");
        Transform& victimTarget = NewTransform("victim");
        Tween victim;
        int victimUpdates = 0;
        int victimKills = 0;
        const auto makeVictim = [&] {
            victim = DoLocalMoveX(victimTarget, 10.f, 1.f)
                         .SetEase(Ease::Linear)
                         .OnUpdate([&] { ++victimUpdates; })
                         .OnKill([&] { ++victimKills; });
        };
        if (c.victimFirst) {
            makeVictim();
        }
        const Tween killer = DoLocalMoveY(killerTarget, 1.f, 0.5f);
        if (c.fromOnComplete) {
            killer.OnComplete([&] { victim.Kill(); });
        } else {
            killer.OnUpdate([&] { victim.Kill(); });
        }
        if (!c.victimFirst) {
            makeVictim();
        }
        Tick(0.5f);
        EXPECT_EQ(victimUpdates, c.victimUpdates);
        EXPECT_EQ(victimKills, 1);
        EXPECT_FLOAT_EQ(victimTarget.localPosition().x, c.victimFirst ? 5.f : 0.f);
        Tick(0.5f);
        EXPECT_EQ(victimUpdates, c.victimUpdates);
        EXPECT_FLOAT_EQ(victimTarget.localPosition().x, c.victimFirst ? 5.f : 0.f);
        tweens.KillAll();
    }
}

// A callback starts a tween in the slot another tween gave up just before the tick: it must
// carry none of that tween's callbacks or settings, move from the next tick, and play in the
// order it was made.
TEST_F(TweenReentryTest, ATweenStartedInAFreedSlotFromACallbackStartsClean) {
    Transform& t = NewTransform();
    Transform& other = NewTransform("other");
    std::vector<std::string> log;
    const auto note = [&log](const char* what) { return [&log, what] { log.push_back(what); }; };
    const Tween stale = DoLocalMoveX(t, 4.f, 1.f)
                            .SetEase(Ease::InQuad)
                            .SetLoops(-1, LoopType::kYoyo)
                            .SetUpdate(true)
                            .OnUpdate(note("stale update"))
                            .OnComplete(note("stale complete"));
    Tween fresh;
    DoLocalMoveZ(other, 1.f, 0.5f).OnUpdate(note("first")).OnComplete([&] {
        fresh = DoLocalMoveY(t, 2.f, 1.f).SetEase(Ease::Linear).OnUpdate(note("fresh"));
    });
    stale.Kill();  // no tick is running: the slot is free at once
    Tick(0.5f);
    ASSERT_TRUE(fresh.IsActive());
    EXPECT_EQ(fresh.id().index, stale.id().index);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.f);

    DoScale(other, 2.f, 10.f).OnUpdate(note("made after"));
    Tick(0.5f, 0.f);  // scaled time, unlike the stale tween
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.f);
    log.clear();
    Tick(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"fresh", "made after"}));
    EXPECT_FLOAT_EQ(t.localPosition().y, 1.f);  // linear, one way
    Tick(0.5f);
    EXPECT_FLOAT_EQ(t.localPosition().y, 2.f);
    EXPECT_FALSE(fresh.IsActive());  // plays once
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"fresh", "made after", "fresh", "made after"}));
}

// A tween's transform is resolved when it is made: destroying that object must still end the
// tween before anything is written, even when it happens in the same tick, before its turn.
TEST_F(TweenReentryTest, ATargetDestroyedMidTickEndsItsTweenWithoutAWrite) {
    const char* const kinds[] = {"axis", "vector", "rotation", "sequenced"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        Transform& doomed = NewTransform("doomed");
        Transform& witness = NewTransform("witness");
        int killed = 0;
        int completed = 0;
        DoLocalMoveX(witness, 1.f, 0.5f).OnComplete([&] {
            runtime.DestroyImmediate(&doomed.gameObject());
        });
        const std::string k = kind;
        Tween tween;
        if (k == "axis") {
            tween = DoLocalMoveX(doomed, 10.f, 1.f);
        } else if (k == "vector") {
            tween = DoScale(doomed, 3.f, 1.f);
        } else if (k == "rotation") {
            tween = DoLocalRotateQuaternion(doomed, glm::quat(glm::vec3(0.f, 1.f, 0.f)), 1.f);
        } else {
            tween = DoLocalMoveX(doomed, 10.f, 1.f);
            NewSequence().Append(tween).AppendCallback([&] { ++completed; });
        }
        if (k != "sequenced") {
            tween.OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
        }
        Tick(0.25f);
        EXPECT_TRUE(tween.IsActive());
        Tick(0.25f);  // the witness ends and destroys the target before the tween's turn
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(killed, k == "sequenced" ? 0 : 1);
        Tick(1.f);
        EXPECT_EQ(completed, k == "sequenced" ? 1 : 0);  // the sequence plays on without it
        EXPECT_EQ(tweens.aliveCount(), 0u);
    }
}

}  // namespace tween_reentry_test
}  // namespace engine
