#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenCreators.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace tween_runtime_test {

// Records the tweened position its object has when LateUpdate runs.
class LateProbe : public Component {
public:
    void LateUpdate() override { seen.push_back(transform().localPosition().x); }
    std::vector<float> seen;
};

TEST(TweenRuntimeTest, RuntimeFramePlaysItsTweensBeforeLateUpdate) {
    Runtime runtime;
    ASSERT_EQ(CurrentTweens(), &runtime.tweens());
    GameObject& object = runtime.CreateGameObject("object");
    LateProbe& probe = *object.AddComponent<LateProbe>();
    DoLocalMoveX(object.transform(), 10.f, 1.f).SetEase(Ease::Linear);
    runtime.Frame(0.25f);
    Time::SetTimeScale(0.f);
    runtime.Frame(0.25f);
    Time::SetTimeScale(1.f);
    runtime.Frame(0.25f);
    EXPECT_EQ(probe.seen, (std::vector<float>{2.5f, 2.5f, 5.f}));

    // Destroyed at the end of a frame, the object takes its tween with it on the next one.
    runtime.Destroy(&object);
    runtime.Frame(0.25f);
    EXPECT_EQ(runtime.tweens().aliveCount(), 1u);
    runtime.Frame(0.25f);
    EXPECT_EQ(runtime.tweens().aliveCount(), 0u);
}

TEST(TweenRuntimeTest, NoRegisteredManagerGivesDeadHandles) {
    Runtime runtime;
    Transform& t = runtime.CreateGameObject("object").transform();
    TweenManager* const registered = SetCurrentTweens(nullptr);
    const Tween tween = DoLocalMoveX(t, 10.f, 1.f);
    const Sequence sequence = NewSequence().Append(tween);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    Tweens().KillAll();  // the idle stand-in
    SetCurrentTweens(registered);
    runtime.Frame(1.f);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.f);
}

}  // namespace tween_runtime_test
}  // namespace engine
