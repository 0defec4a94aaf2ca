// The UI's per-frame work on a busy screen: 40 panels of 8 widgets (a background, a button with
// its label, an icon with a fill, a text, a slider) spread over a 720x1280 canvas with canvas
// groups, plus a finger that drags across and taps. Each iteration feeds the finger, runs
// EventSystem::Tick, one Runtime::Frame(1/60) (the selectables' LateUpdate) and builds the draw
// list. Heap allocations are counted by replacing operator new and reported per frame once warm.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRaycast.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

constexpr int kPanels = 40;
constexpr float kFrame = 1.f / 60.f;
// 300 frames are four whole 64-frame finger cycles (256) and 44 more, so both the drag and the tap
// have run before counting starts, and measuring begins in the middle of a drag.
constexpr int kWarmFrames = 300;

RectTransform& Add(Runtime& runtime, const std::string& name, Transform& parent, glm::vec2 size,
                   glm::vec2 position) {
    RectTransform& rect = CreateUiObject(runtime, name, &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

void BuildPanel(Runtime& runtime, Transform& layer, int index, int& clicks) {
    // Column from the remainder, row from the quotient: panel 5 lands in column 1, row 1, at (-85,
    // -440). Steps of 170 and 120 leave a gap of 10 between the 160x110 panels, so neighbours do
    // not overlap.
    const glm::vec2 at{static_cast<float>(index % 4) * 170.f - 255.f,
                       static_cast<float>(index / 4) * 120.f - 560.f};
    RectTransform& panel = Add(runtime, "panel" + std::to_string(index), layer, {160, 110}, at);
    panel.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.9f);
    panel.gameObject().AddComponent<Image>();

    GameObject& button =
        Add(runtime, "m_Btn_go", panel.transform(), {70, 40}, {-35, 25}).gameObject();
    button.AddComponent<Image>();
    // The listener keeps a reference to the caller's counter, so that counter has to stay alive
    // for as long as the button can be clicked.
    button.AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Add(runtime, "label", button.transform(), {60, 30}, {0, 0})
        .gameObject()
        .AddComponent<Text>()
        ->SetText("开始");

    Image& icon = *Add(runtime, "m_Img_icon", panel.transform(), {40, 40}, {40, 25})
                       .gameObject()
                       .AddComponent<Image>();
    icon.SetType(ImageType::kFilled);
    icon.SetFillMethod(FillMethod::kRadial360);
    icon.SetFillAmount(0.4f);
    Add(runtime, "m_Txt_gold", panel.transform(), {140, 24}, {0, -5})
        .gameObject()
        .AddComponent<Text>()
        ->SetText("12345");

    RectTransform& track = Add(runtime, "slider", panel.transform(), {140, 16}, {0, -35});
    track.gameObject().AddComponent<Image>();
    Slider& slider = *track.gameObject().AddComponent<Slider>();
    RectTransform& fill = Add(runtime, "fill", track.transform(), {0, 0}, {0, 0});
    fill.gameObject().AddComponent<Image>();
    slider.SetFillRect(&fill);
    slider.SetValue(0.5f);
}

void BM_UiFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    Runtime runtime;
    EventSystem events(runtime);
    GameObject& canvasObject = CreateUiObject(runtime, "Canvas").gameObject();
    canvasObject.AddComponent<Canvas>();
    Transform& layer =
        Add(runtime, "Middle_1", canvasObject.transform(), {0, 0}, {0, 0}).transform();
    layer.gameObject().GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    int clicks = 0;
    for (int i = 0; i < kPanels; ++i) {
        BuildPanel(runtime, layer, i, clicks);
    }

    // Kept outside the step so that one vector serves every frame and its last contents give the
    // "drawn" figure after the loop.
    std::vector<UiDrawItem> items;
    int frame = 0;
    const auto step = [&] {
        Input& input = runtime.input();
        // Drag across the screen for 60 frames, then tap somewhere, then start again.
        const int phase = frame % 64;
        // The point jumps from frame to frame: x stays within 40..679 and y within 60..1219. Frame
        // 20 gives 740 % 640 + 40 = 140 and 1060 % 1160 + 60 = 1120.
        const glm::vec2 p{40.f + static_cast<float>(frame * 37 % 640),
                          60.f + static_cast<float>(frame * 53 % 1160)};
        if (phase == 0) {
            input.PointerDown(p);
        } else if (phase < 60) {
            input.PointerMove(p);
        } else if (phase == 60) {
            input.PointerUp(p);
        } else if (phase == 62) {
            // Press and release both arrive before the same Tick, so the whole tap falls into one
            // frame. Phases 61 and 63 feed nothing and keep the tap apart from the drags on either
            // side.
            input.PointerDown(p);
            input.PointerUp(p);
        }
        // The finger is fed first, so this tick and the frame after it work on the current input;
        // the draw list comes last, from the state both have left.
        events.Tick();
        runtime.Frame(kFrame);
        BuildUiDrawList(items);
        ++frame;
    };
    for (int i = 0; i < kWarmFrames; ++i) {
        step();
    }
    bench::AllocationWindow measured;
    long long frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    // The window closes before the counters are written, as adding entries to that map allocates
    // too.
    const long long allocations = measured.Close();
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["drawn"] = static_cast<double>(items.size());
    benchmark::DoNotOptimize(clicks);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

// One hit test of the same screen.
void BM_UiRaycast(benchmark::State& state) {
    spdlog::set_level(spdlog::level::off);
    Runtime runtime;
    GameObject& canvasObject = CreateUiObject(runtime, "Canvas").gameObject();
    canvasObject.AddComponent<Canvas>();
    int clicks = 0;
    for (int i = 0; i < kPanels; ++i) {
        BuildPanel(runtime, canvasObject.transform(), i, clicks);
    }
    // One counter picks the points and divides the allocations. There is no warm-up here, so what
    // the first calls allocate counts as well.
    int n = 0;
    bench::AllocationWindow measured;
    for (auto _ : state) {
        // The points spread over 720x1280: n = 20 gives (20, 1060). No frame runs between the
        // calls, so each hit test meets the screen as it was built.
        const glm::vec2 p{static_cast<float>(n * 37 % 720), static_cast<float>(n * 53 % 1280)};
        benchmark::DoNotOptimize(RaycastUi(p));
        ++n;
    }
    const long long allocations = measured.Close();
    state.counters["allocs/op"] = static_cast<double>(allocations) / static_cast<double>(n);
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
