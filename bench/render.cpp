// Drawing the busiest fight (see SetUpHeaviestFight) at the phone's 720x1280 and a large phone's
// 1080x1920, into a framebuffer of that size. Run with SDL_VIDEODRIVER=offscreen for Mesa's CPU
// rasterizer with no display.
//
// RenderHeaviestFight: one frame drawn and finished (glFinish): its real time gives the frames
// per second; its CPU time is this thread's, the renderer's own work (gathering the scene,
// filling the instance buffers, the driver's front end), while the rasterizer's threads work
// apart. The simulation steps between frames are not timed.
// CollectHeaviestFight: only the gathering of the scene into the draw list.
// RenderHeaviestFight, RenderLobby and DrawChangingLabels count the heap allocations a frame;
// the first two also count those of the frames that wrote no save (see SavesApart).
// RenderLobby: the lobby of level 2 (its road, squad and screen) drawn at 720x1280.
// DrawChangingLabels: 3D labels whose numbers change every frame, as hit points and damage
// numbers do in a fight, laid out and drawn over a 720x1280 frame.
// FitChangingTexts: the size at which a best-fit text fits its box, for texts that change every
// time, as a counting total does, with the fit cache full; it counts the heap allocations a fit.

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include "app/render/FrameRenderer.h"
#include "app/render/LabelLayout.h"
#include "app/render/OffscreenTarget.h"
#include "app/render/TextRenderer.h"
#include "app/render/UiRenderer.h"
#include "app/render/scene/SceneCollector.h"
#include "app/sdl/SdlBackend.h"
#include "support/AllocationCounter.h"
#include "support/BenchGame.h"
#include "support/SavesApart.h"

namespace {

// Frames drawn before counting: five seconds of play, in which the renderer's lists and
// buffers reach their size and its text cache fills with the fight's damage numbers.
constexpr int kWarmFrames = 300;

std::unique_ptr<app::SdlBackend> OpenWindow(benchmark::State& state) {
    std::string error;
    auto window = app::SdlBackend::Create({}, &error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
    }
    return window;
}

void BM_RenderHeaviestFight(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const auto window = OpenWindow(state);
    if (!window) {
        return;
    }
    app::FrameRenderer renderer(*window);
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const app::OffscreenTarget target(size);
    if (!target.complete()) {
        state.SkipWithError("no framebuffer of that size");
        return;
    }
    bench::BenchGame game(*window, 2);
    bench::SetUpHeaviestFight(game);
    for (int i = 0; i < kWarmFrames; ++i) {
        bench::KeepSquadShielded();
        game.Frame();
        renderer.RenderInto(size);
    }
    bench::SavesApart frames(game.runtime().settings());
    bench::AllocationWindow measured;
    for (auto _ : state) {
        frames.Run([&] {
            state.PauseTiming();
            bench::KeepSquadShielded();
            game.Frame();
            state.ResumeTiming();
            renderer.RenderInto(size);
            glFinish();
        });
    }
    const long long allocations = measured.Close();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    frames.Report(state);
}
BENCHMARK(BM_RenderHeaviestFight)
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

void BM_RenderLobby(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const auto window = OpenWindow(state);
    if (!window) {
        return;
    }
    app::FrameRenderer renderer(*window);
    const glm::ivec2 size(720, 1280);
    const app::OffscreenTarget target(size);
    if (!target.complete()) {
        state.SkipWithError("no framebuffer of that size");
        return;
    }
    bench::BenchGame game(*window, 2);
    for (int i = 0; i < kWarmFrames; ++i) {
        game.Frame();
        renderer.RenderInto(size);
    }
    bench::SavesApart frames(game.runtime().settings());
    bench::AllocationWindow measured;
    for (auto _ : state) {
        frames.Run([&] {
            state.PauseTiming();
            game.Frame();
            state.ResumeTiming();
            renderer.RenderInto(size);
            glFinish();
        });
    }
    const long long allocations = measured.Close();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    frames.Report(state);
}
BENCHMARK(BM_RenderLobby)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_DrawChangingLabels(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const auto window = OpenWindow(state);
    if (!window) {
        return;
    }
    const glm::ivec2 size(720, 1280);
    const app::OffscreenTarget target(size);
    app::UiRenderer ui;
    app::LabelLayout layout;
    constexpr int kLabels = 40;
    std::vector<app::ScreenLabel> labels(kLabels);
    for (int i = 0; i < kLabels; ++i) {
        labels[static_cast<std::size_t>(i)].position = {60.f + 150.f * static_cast<float>(i % 5),
                                                        100.f + 140.f * static_cast<float>(i / 5)};
        labels[static_cast<std::size_t>(i)].pixelSize = 20.f + static_cast<float>(i % 4) * 6.f;
        labels[static_cast<std::size_t>(i)].color = {1.f, 1.f, 1.f, 1.f};
    }
    int frame = 0;
    const auto draw = [&] {
        ++frame;
        for (int i = 0; i < kLabels; ++i) {
            labels[static_cast<std::size_t>(i)].text = std::to_string((frame * 7 + i * 13) % 1000);
        }
        glViewport(0, 0, size.x, size.y);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        layout.Begin({}, glm::vec2(size));
        ui.DrawLabels(labels, glm::vec2(size), layout);
        glFinish();
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        draw();
    }
    bench::AllocationWindow measured;
    for (auto _ : state) {
        draw();
    }
    const long long allocations = measured.Close();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawChangingLabels)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_FitChangingTexts(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    app::TextRenderer text;
    if (!text.ok()) {
        state.SkipWithError("the CJK system font is not installed");
        return;
    }
    int value = 0;
    std::string label;
    label.reserve(32);
    const auto fit = [&] {
        label.assign("金币 ");
        label.append(std::to_string(++value));
        benchmark::DoNotOptimize(text.FitSize(label, 20, 60, {240.f, 64.f}, 1.5f));
    };
    for (std::size_t i = 0; i < 2 * app::TextRenderer::kDefaultCapacity; ++i) {
        fit();
    }
    bench::AllocationWindow measured;
    for (auto _ : state) {
        fit();
    }
    const long long allocations = measured.Close();
    state.counters["allocs_per_fit"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FitChangingTexts)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_CollectHeaviestFight(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    const auto window = OpenWindow(state);
    if (!window) {
        return;
    }
    bench::BenchGame game(*window, 2);
    bench::SetUpHeaviestFight(game);
    app::SceneCollector collector;
    app::SceneDrawList list;
    for (auto _ : state) {
        state.PauseTiming();
        bench::KeepSquadShielded();
        game.Frame();
        state.ResumeTiming();
        collector.Collect(list);
    }
    state.counters["instances"] = static_cast<double>(list.instanceCount());
    constexpr const char* kShapes[] = {"box",   "sphere",        "capsule",       "cylinder",
                                       "plane", "coarse_sphere", "coarse_capsule"};
    static_assert(std::size(kShapes) == app::SceneDrawList::kMeshCount);
    for (std::size_t shape = 0; shape < app::SceneDrawList::kMeshCount; ++shape) {
        state.counters[kShapes[shape]] =
            static_cast<double>(list.InstancesOf(app::MeshPass::kOpaque, shape).size() +
                                list.InstancesOf(app::MeshPass::kBlended, shape).size());
    }
    state.counters["labels"] = static_cast<double>(list.labels.size());
}
BENCHMARK(BM_CollectHeaviestFight)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
