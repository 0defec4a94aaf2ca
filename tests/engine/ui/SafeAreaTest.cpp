/*
 * Checks that a panel can be fitted to the part of the screen left free by notches and bars. The
 * first test reads the safe area from the backend at several resolutions, the others pass the
 * rectangle and the screen size directly. The fit is carried by the anchors alone, so whatever is
 * anchored inside the panel follows when the area changes.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace safe_area_test {

using test::UiScene;

void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-2f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-2f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-2f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-2f);
}

TEST(SafeAreaTest, PanelFillsTheSafeAreaOnScreen) {
    UiScene scene;
    // Starts with a size and an offset so that the zero checks below show both are cleared.
    RectTransform& panel = scene.Add("panel", scene.root(), {300, 300}, {40, 40});
    // Safe areas are in pixels from the bottom left. In the second row 60 are lost at the bottom
    // and 2340 - 60 - 2190 = 90 at the top.
    const struct {
        glm::vec2 screen;
        Rect safe;
    } cases[] = {
        {{720, 1280}, {{0, 0}, {720, 1280}}},
        {{1080, 2340}, {{0, 60}, {1080, 2190}}},  // notch on top, bar at the bottom
        {{2340, 1080}, {{90, 0}, {2160, 1080}}},  // sideways, cut-outs on both sides
    };
    for (const auto& c : cases) {
        scene.Resize(glm::ivec2(c.screen));
        scene.backend.SetSafeArea({c.safe.min.x, c.safe.min.y, c.safe.size.x, c.safe.size.y});
        ASSERT_TRUE(FitToSafeArea(panel));
        ExpectRectNear(ScreenBounds(panel), c.safe);
        EXPECT_EQ(panel.sizeDelta(), glm::vec2(0.f));
        EXPECT_EQ(panel.anchoredPosition(), glm::vec2(0.f));
    }
}

TEST(SafeAreaTest, ContentInsideFollowsWhenTheSafeAreaChanges) {
    UiScene scene;
    RectTransform& panel = scene.Add("panel", scene.root(), {0, 0});
    RectTransform& topBar = scene.Add("topBar", &panel.transform(), {0, 100});
    topBar.SetAnchors({0, 1}, {1, 1});
    topBar.SetPivot({0.5f, 1});
    FitToSafeArea(panel, {{0, 0}, {720, 1280}}, UiScene::kScreen);
    FitToSafeArea(panel, {{0, 0}, {720, 1200}}, UiScene::kScreen);
    // The bar hangs from the panel's top edge, now at 1200, and is 100 high, so it starts at 1100.
    ExpectRectNear(ScreenBounds(topBar), {{0, 1100}, {720, 100}});
}

TEST(SafeAreaTest, BadScreenLeavesThePanel) {
    UiScene scene;
    RectTransform& panel = scene.Add("panel", scene.root(), {300, 300});
    // A screen with no width cannot give anchor fractions, so the call must fail before it changes
    // anything.
    EXPECT_FALSE(FitToSafeArea(panel, {{0, 0}, {720, 1280}}, {0, 1280}));
    EXPECT_EQ(panel.sizeDelta(), glm::vec2(300.f));
    EXPECT_EQ(panel.anchorMin(), glm::vec2(0.5f));
}

}  // namespace safe_area_test
}  // namespace engine
