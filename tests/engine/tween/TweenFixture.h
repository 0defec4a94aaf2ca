#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenCreators.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {

// A runtime for the objects and a tween manager registered as the current one, ticked by hand.
class TweenFixture : public testing::Test {
protected:
    TweenFixture() : previous_(SetCurrentTweens(&tweens)) {}
    ~TweenFixture() override { SetCurrentTweens(previous_); }

    void Tick(float dt, float timeScale = 1.f) {
        TimeState time;
        time.timeScale = timeScale;
        time.unscaledDeltaTime = dt;
        time.deltaTime = dt * timeScale;
        tweens.Tick(time);
    }
    // Ticks of `step` seconds until `seconds` have passed.
    void Run(float seconds, float step = 0.25f) {
        for (float t = 0.f; t + step * 0.5f < seconds; t += step) {
            Tick(step);
        }
    }
    Transform& NewTransform(std::string name = "object") {
        return runtime.CreateGameObject(std::move(name)).transform();
    }

    Runtime runtime;
    TweenManager tweens;

private:
    TweenManager* previous_;
};

}  // namespace engine
