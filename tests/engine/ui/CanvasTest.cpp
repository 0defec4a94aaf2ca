/*
 * Checks how a canvas turns its own units into screen pixels and how enabled canvases are ordered.
 * The scale rule is tested first as a plain function, and the scene tests then use that function
 * to work out the size the canvas should have after a resize. Two further tests follow an anchored
 * child through a change of screen size, and the last one reads the shared list of enabled
 * canvases while orders and active flags change.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace canvas_test {

using test::UiScene;

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f);
    EXPECT_NEAR(actual.y, expected.y, 1e-2f);
}

TEST(CanvasScaleFactorTest, BlendsWidthAndHeightRatios) {
    // At 720x1600 the width ratio is 1 and the height ratio 1.25, so a match of .5 gives
    // sqrt(1.25), their geometric mean, not 1.125. A screen side of zero or less gives a scale of
    // 1, and a match of 7 counts as 1.
    const struct {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{720, 1280}, 0.f, 1.f},  {{1080, 1920}, 0.f, 1.5f}, {{1080, 1920}, 1.f, 1.5f},
        {{720, 1600}, 0.f, 1.f},  {{720, 1600}, 1.f, 1.25f}, {{720, 1600}, .5f, std::sqrt(1.25f)},
        {{1440, 1280}, 0.f, 2.f}, {{1440, 1280}, 1.f, 1.f},  {{360, 640}, .3f, .5f},
        {{0, 1280}, 0.f, 1.f},    {{720, -5}, 1.f, 1.f},     {{1440, 1280}, 7.f, 1.f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CanvasScaleFactor(c.screen, {720, 1280}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasTest, CoversTheScreenAtEveryResolution) {
    UiScene scene;
    const struct {
        glm::vec2 screen;
        float match;
    } cases[] = {{{720, 1280}, 0.f}, {{1080, 1920}, 0.f}, {{720, 1600}, 1.f}, {{1200, 1600}, .5f}};
    for (const auto& c : cases) {
        scene.canvas.SetMatchWidthOrHeight(c.match);
        scene.Resize(glm::ivec2(c.screen));
        const float scale = CanvasScaleFactor(c.screen, {720, 1280}, c.match);
        EXPECT_FLOAT_EQ(scene.canvas.scaleFactor(), scale);
        ExpectNear(scene.canvas.rectTransform().size(), c.screen / scale);
        const Rect onScreen = ScreenBounds(scene.canvas.rectTransform());
        ExpectNear(onScreen.min, {0, 0});
        ExpectNear(onScreen.size, c.screen);
    }
}

TEST(CanvasTest, WorldIsScreenPixelsAndFollowsResize) {
    UiScene scene;
    // 100x100 in the top-right corner, 50 canvas units in from both edges.
    RectTransform& badge = scene.Add("badge", scene.root(), {100, 100});
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetAnchoredPosition({-50, -50});
    // The pivot sits 50 units in from the corner and the centre another half size further, hence
    // 100. At scale 1.5 this becomes 150 pixels for the centre and 75 for the pivot.
    ExpectNear(ScreenCenter(badge), {720 - 100, 1280 - 100});

    scene.Resize({1080, 1920});  // scale 1.5
    ExpectNear(ScreenCenter(badge), {1080 - 150, 1920 - 150});
    ExpectNear(glm::vec2(badge.transform().position()), {1080 - 75, 1920 - 75});
    ExpectNear(ScreenBounds(badge).size, {150, 150});
}

TEST(CanvasTest, FollowsAResizeAfterTheFrameUpdates) {
    UiScene scene;
    RectTransform& full = scene.Add("full", scene.root(), {0, 0});
    full.SetAnchors({0, 0}, {1, 1});
    scene.backend.SetScreenSize({1440, 1280});  // scale 2 with the default width matching
    // The backend has the new size already, but the canvas takes it over during the frame, so the
    // old bounds still hold here.
    EXPECT_EQ(ScreenBounds(full).size, glm::vec2(720, 1280));
    scene.Step();
    EXPECT_FLOAT_EQ(scene.canvas.scaleFactor(), 2.f);
    ExpectNear(ScreenBounds(full).size, {1440, 1280});
    ExpectNear(full.size(), {720, 640});
}

TEST(CanvasTest, RootCanvasesSortByOrderThenEnableOrder) {
    UiScene scene;
    Canvas& top = scene.AddCanvas("top", 5);
    Canvas& bottom = scene.AddCanvas("bottom", -1);
    Canvas& late = scene.AddCanvas("late", 0);
    Canvas& nested =
        *scene.Add("nested", &top.transform(), {10, 10}).gameObject().AddComponent<Canvas>();
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_TRUE(top.isRootCanvas());

    // Nested canvases are filtered out. "late" shares no order with "top" or "bottom" and must
    // come after the scene's own canvas, which was enabled earlier.
    std::vector<const Canvas*> roots;
    for (const Canvas* c : Canvas::enabledCanvases()) {
        if (c->isRootCanvas()) {
            roots.push_back(c);
        }
    }
    EXPECT_EQ(roots, (std::vector<const Canvas*>{&bottom, &scene.canvas, &late, &top}));

    // The list is read again with no frame step between, so a new order or a hidden object must
    // show in it at once.
    bottom.SetSortingOrder(9);
    EXPECT_EQ(Canvas::enabledCanvases().back(), &bottom);
    bottom.gameObject().SetActive(false);
    EXPECT_EQ(
        std::count(Canvas::enabledCanvases().begin(), Canvas::enabledCanvases().end(), &bottom), 0);
}

}  // namespace canvas_test
}  // namespace engine
