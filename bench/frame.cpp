// One simulated frame of a busy scene: 1,000 active objects whose components update every
// frame, 2,000 running top-level tweens and 300 timers that re-arm when they fire.
//
// The tweens: endless yoyo moves, endless scale loops and endless float tweens on a component
// field; finite moves that start a fresh tween when they finish; and 200 sequences (a move
// joined by a scale, then a callback) that build a fresh sequence when they end, so tween slots
// are freed and reused every frame as in play.
//
// Each iteration is one Runtime::Frame(1/60), which ticks the runtime's tween manager between
// coroutines and LateUpdate. Heap allocations are counted by replacing operator new and reported
// per frame once the scene has run for a while. For the split, the same scene is also run
// without its tweens, and the tween tick is timed alone.

#include <memory>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/tween/Timers.h"
#include "engine/tween/TweenCreators.h"
#include "engine/tween/TweenManager.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Ease;
using engine::LoopType;

constexpr int kObjects = 1000;
constexpr int kTimers = 300;
constexpr int kSequences = 200;
constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmFrames = 600;

std::mt19937& Rng() {
    static std::mt19937 rng(7);
    return rng;
}

float Between(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(Rng());
}

// Moves along the road every frame; `level` is what the float tweens animate.
class Drifter final : public engine::Component {
public:
    void Update() override {
        glm::vec3 p = transform().localPosition();
        p.z -= 2.f * engine::Time::deltaTime();
        if (p.z < -50.f) {
            p.z += 100.f;
        }
        transform().SetLocalPosition(p);
    }
    float level = 0.f;
};

// A one-shot timer that attaches the next one when it fires.
class Ticker final : public engine::Component {
public:
    explicit Ticker(float period) : period_(period) {}
    void Start() override { Arm(); }
    int fired = 0;

private:
    void Arm() {
        runtime().timers().Attach(*this, period_, [this] {
            ++fired;
            Arm();
        });
    }
    float period_;
};

// Finite tweens, or sequences, that replace themselves when they finish.
class Chainer final : public engine::Component {
public:
    explicit Chainer(bool sequences) : sequences_(sequences) {}
    void Start() override { sequences_ ? Flight() : Hop(); }

private:
    void Flight() {
        engine::Transform& t = transform();
        engine::NewSequence(this)
            .Append(engine::DoLocalMoveY(t, Between(0.f, 3.f), Between(0.2f, 0.6f)))
            .Join(engine::DoScale(t, Between(0.5f, 1.5f), 0.3f).SetEase(Ease::OutQuint))
            .AppendCallback([this] { Flight(); });
    }
    void Hop() {
        engine::DoLocalMoveY(transform(), Between(0.f, 3.f), Between(0.3f, 1.f))
            .SetEase(Ease::OutCubic)
            .OnComplete([this] { Hop(); });
    }

    bool sequences_;
};

void AddLoopingTween(engine::Transform& t, Drifter& drifter, int kind) {
    switch (kind) {
        case 0:
            engine::DoLocalMoveX(t, Between(-4.f, 4.f), Between(0.5f, 2.f))
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::kYoyo);
            return;
        case 1:
            engine::DoScale(t, Between(1.1f, 1.5f), Between(0.2f, 1.f)).SetLoops(-1);
            return;
        default: {
            const engine::Ref<Drifter> ref(drifter);
            engine::DoFloat(
                ref, [ref] { return ref ? ref->level : 0.f; },
                [ref](float v) {
                    if (ref) {
                        ref->level = v;
                    }
                },
                1.f, Between(0.5f, 3.f))
                .SetLoops(-1, LoopType::kYoyo)
                .SetUpdate(true);
        }
    }
}

// The scene: object i carries a drifter and two top-level tweens; the first 300 also a timer.
class Scene {
public:
    explicit Scene(bool withTweens) {
        spdlog::set_level(spdlog::level::warn);
        for (int i = 0; i < kObjects; ++i) {
            engine::GameObject& object = runtime_.CreateGameObject("object");
            engine::Transform& t = object.transform();
            t.SetLocalPosition({Between(-4.f, 4.f), 0.f, Between(-50.f, 50.f)});
            Drifter& drifter = *object.AddComponent<Drifter>();
            if (i < kTimers) {
                object.AddComponent<Ticker>(Between(0.05f, 0.5f));
            }
            if (!withTweens) {
                continue;
            }
            AddLoopingTween(t, drifter, i % 3);
            if (i < kSequences || i % 2 == 0) {
                object.AddComponent<Chainer>(i < kSequences);
            } else {
                AddLoopingTween(t, drifter, (i / 2) % 3);
            }
        }
        for (int i = 0; i < kWarmFrames; ++i) {
            Frame();
        }
    }

    void Frame() { runtime_.Frame(kFrame); }
    void TweensOnly() {
        engine::TimeState time = runtime_.time();
        time.deltaTime = time.unscaledDeltaTime = kFrame;
        runtime_.tweens().Tick(time);
    }
    std::size_t topLevelTweens() { return runtime_.tweens().playingCount(); }
    std::size_t timers() { return runtime_.timers().pending(); }

private:
    engine::Runtime runtime_;
};

template <bool kWithTweens, void (Scene::*Step)()>
void RunFrames(benchmark::State& state) {
    Scene scene(kWithTweens);
    bench::AllocationWindow measured;
    for (auto _ : state) {
        (scene.*Step)();
    }
    const long long allocations = measured.Close();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(scene.topLevelTweens());
    state.counters["timers"] = static_cast<double>(scene.timers());
}

void BM_Frame(benchmark::State& state) {
    RunFrames<true, &Scene::Frame>(state);
}
void BM_FrameWithoutTweens(benchmark::State& state) {
    RunFrames<false, &Scene::Frame>(state);
}
void BM_TweenTickOnly(benchmark::State& state) {
    RunFrames<true, &Scene::TweensOnly>(state);
}

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenTickOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
