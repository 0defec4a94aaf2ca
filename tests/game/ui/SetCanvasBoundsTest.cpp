/*
 * Checks how a panel is fitted to the part of the screen that is free of cutouts. A headless
 * backend plays the phone and reports the safe area, a small inline prefab supplies the canvas,
 * and the component under test moves the panel's anchors. Results are compared as pixel rectangles
 * on the screen, measured from the bottom left. The backend has to be current before the canvas is
 * built, because the first fit happens while the prefab is instantiated.
 */
#include "game/ui/SetCanvasBounds.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PanelTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefab.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"
#include "game/core/LogCapture.h"

namespace game {
namespace set_canvas_bounds_test {

// A canvas over a 1080x2340 phone screen with a notch: 120 px cut at the top, a 60 px home bar.
class SetCanvasBoundsTest : public testing::Test {
protected:
    // The fields are x, y, width and height, with y counted from the bottom: 60 + 2160 = 2220,
    // which leaves 2340 - 2220 = 120 px for the notch.
    static constexpr engine::ScreenRect kNotched{0, 60, 1080, 2160};

    void SetUp() override {
        test::RegisterPanelTestComponents();
        // The former backend is kept so that TearDown can put it back; the new one lives inside
        // this fixture and must not stay current after it.
        previousBackend = engine::Backend::SetCurrent(&backend);
        backend.SetSafeArea(kNotched);
    }
    void TearDown() override { engine::Backend::SetCurrent(previousBackend); }

    // The canvas with a full-screen "SafeArea" (fitted when fitPanel) holding a 100 px top bar.
    engine::GameObject& BuildCanvas(bool fitPanel) {
        // The component sits on the SafeArea object itself and finds its target by name, so the
        // fitted variant adjusts its own object. The other variant leaves the target unset.
        const std::string fitter = fitPanel ? R"({"type": "SetCanvasBounds", "panel": "SafeArea"})"
                                            : R"({"type": "SetCanvasBounds"})";
        const std::string json = R"({"name": "Canvas",
            "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
            "children": [{"name": "SafeArea", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [0, 0]}, )" +
                                 fitter + R"(],
                "children": [{"name": "TopBar", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                     "pivot": [0.5, 1], "sizeDelta": [0, 100]}]}]}]})";
        std::string error;
        prefab = engine::Prefab::FromJson(nlohmann::json::parse(json), "Inline", &error);
        EXPECT_NE(prefab, nullptr) << error;
        return engine::Instantiate(*prefab);
    }

    // Compares to a hundredth of a pixel, since the bounds come out of anchor fractions and canvas
    // scaling.
    static void ExpectBounds(const engine::RectTransform& rect, const engine::ScreenRect& area) {
        const engine::Rect bounds = engine::ScreenBounds(rect);
        EXPECT_NEAR(bounds.min.x, area.x, 0.01f);
        EXPECT_NEAR(bounds.min.y, area.y, 0.01f);
        EXPECT_NEAR(bounds.size.x, area.width, 0.01f);
        EXPECT_NEAR(bounds.size.y, area.height, 0.01f);
    }

    // Members are destroyed in reverse order, so the prefab and the runtime go while the backend
    // still exists.
    engine::HeadlessBackend backend{{1080, 2340}};
    engine::Backend* previousBackend = nullptr;
    engine::Runtime runtime;
    std::unique_ptr<engine::Prefab> prefab;
};

// No frame runs before the checks, so the fit must already be done on creation. The inset is
// carried by the anchors alone, as fractions of the 2340 px height: 60 / 2340 is about 0.026 and
// 2220 / 2340 about 0.949.
TEST_F(SetCanvasBoundsTest, FitsThePanelToTheNotchedSafeAreaWhenCreated) {
    engine::GameObject& canvas = BuildCanvas(true);
    engine::GameObject* const safe = canvas.Find("SafeArea");
    const auto& panel = *safe->GetComponent<engine::RectTransform>();
    ExpectBounds(panel, kNotched);
    EXPECT_NEAR(panel.anchorMin().y, 60.f / 2340.f, 1e-6f);
    EXPECT_NEAR(panel.anchorMax().y, 2220.f / 2340.f, 1e-6f);
    EXPECT_EQ(panel.sizeDelta(), glm::vec2(0.f));
    EXPECT_EQ(panel.anchoredPosition(), glm::vec2(0.f));
    // Content anchored to the top ends below the notch (the canvas scales 720 units to 1080 px).
    ExpectBounds(*canvas.Find("SafeArea/TopBar")->GetComponent<engine::RectTransform>(),
                 {0, 2070, 1080, 150});
    EXPECT_EQ(safe->GetComponent<SetCanvasBounds>()->lastSafeArea, kNotched);
}

TEST_F(SetCanvasBoundsTest, FitsAgainOnlyWhenTheSafeAreaChanges) {
    engine::GameObject& canvas = BuildCanvas(true);
    auto& panel = *canvas.Find("SafeArea")->GetComponent<engine::RectTransform>();

    // An unchanged safe area is not applied again every frame.
    panel.SetSizeDelta({-50, -50});
    runtime.Frame(1.f / 60.f);
    EXPECT_EQ(panel.sizeDelta(), glm::vec2(-50, -50));

    // Stands for cutouts at the sides: 90 px are lost on the left and, as 90 + 900 = 990, another
    // 90 on the right. Matching these bounds also needs the -50 marker gone.
    constexpr engine::ScreenRect kSideways{90, 0, 900, 2340};
    backend.SetSafeArea(kSideways);
    runtime.Frame(1.f / 60.f);
    ExpectBounds(panel, kSideways);
    EXPECT_EQ(canvas.Find("SafeArea")->GetComponent<SetCanvasBounds>()->lastSafeArea, kSideways);
}

TEST_F(SetCanvasBoundsTest, WithoutAPanelNothingIsFittedAndTheErrorIsLogged) {
    // Has to exist before the canvas is built, or a message logged during creation would be
    // missed.
    const test::LogCapture log;
    engine::GameObject& canvas = BuildCanvas(false);
    runtime.Frame(1.f / 60.f);
    engine::GameObject* const safe = canvas.Find("SafeArea");
    // The remembered area is still the default one, so neither creation nor the frame counted as a
    // fit, and the panel keeps the full screen.
    EXPECT_EQ(safe->GetComponent<SetCanvasBounds>()->lastSafeArea, engine::ScreenRect{});
    ExpectBounds(*safe->GetComponent<engine::RectTransform>(), {0, 0, 1080, 2340});
    EXPECT_THAT(test::Joined(log.lines()),
                testing::HasSubstr("SetCanvasBounds on \"SafeArea\": no panel is set"));
}

}  // namespace set_canvas_bounds_test
}  // namespace game
