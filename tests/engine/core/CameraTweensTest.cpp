/*
 * Checks that a field of view tween moves a camera's lens to its target and ends when the camera
 * is destroyed. The fixture makes its own manager the current one and puts the previous one back
 * afterwards. Time passes only through Tick, so the values are predictable.
 */
#include <gtest/gtest.h>

#include "engine/core/CameraTweens.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace camera_tweens_test {

class CameraTweensTest : public testing::Test {
protected:
    CameraTweensTest() : previous_(SetCurrentTweens(&tweens)) {}
    ~CameraTweensTest() override { SetCurrentTweens(previous_); }

    void Tick(float dt) {
        TimeState time;
        time.deltaTime = dt;
        time.unscaledDeltaTime = dt;
        tweens.Tick(time);
    }

    Runtime runtime;
    TweenManager tweens;

private:
    TweenManager* previous_;
};

TEST_F(CameraTweensTest, FieldOfViewReachesItsTargetAndDiesWithTheCamera) {
    Camera& camera = *runtime.CreateGameObject("Main Camera").AddComponent<Camera>();
    camera.fieldOfView = 42.8f;
    DoFieldOfView(camera, 60.f, 1.5f).SetEase(Ease::Linear);
    Tick(0.75f);
    // Half of 1.5 seconds with linear easing: 42.8 + 17.2 / 2 = 51.4.
    EXPECT_NEAR(camera.fieldOfView, 51.4f, 1e-3f);
    Tick(0.75f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.f);

    DoFieldOfView(camera, 30.f, 1.f);
    runtime.DestroyImmediate(&camera.gameObject());
    // The tween is dropped on this tick at the latest, halfway through its one second.
    Tick(0.5f);
    EXPECT_EQ(tweens.playingCount(), 0u);
}

}  // namespace camera_tweens_test
}  // namespace engine
