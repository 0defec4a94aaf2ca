#pragma once

namespace engine {

// The frame clock of the runtime. Scaled time stops while timeScale is 0; unscaled time does not.
struct TimeState {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    float timeScale = 1.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

// Static view of the current runtime's clock, for game code.
class Time {
public:
    static float deltaTime();  // the fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static int frameCount();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
