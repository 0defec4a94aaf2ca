/*
 * Draws small UI scenes through the renderer and judges them by the pixels read back. A test adds
 * widgets to the scene, calls Render, which steps the scene, builds the draw list and draws it on
 * a cleared frame, and then compares single pixels or counts the lit ones in a box. Pixel
 * coordinates start at the bottom left, so a widget centred in the 720x1280 window lies around
 * (360, 640). The suite runs once under each GL API, skipping itself without a context, and the
 * text tests also skip without a font.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderGlContext.h"
#include "app/render/UiRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTestScene.h"

namespace app {
namespace render_ui_test {

using Rgba = std::array<std::uint8_t, 4>;

using Api = test::RenderGlContext::Api;

// A 720x1280 UI scene drawn by a UiRenderer into a hidden GL window, under either API.
class RenderUiTest : public ::testing::TestWithParam<Api> {
protected:
    void SetUp() override {
        if (!gl_.ok()) {
            GTEST_SKIP() << "no OpenGL context here: " << gl_.error();
        }
        renderer_ = std::make_unique<UiRenderer>();
        // A fatal failure in SetUp keeps the test body from running with an unusable renderer.
        ASSERT_TRUE(renderer_->ok());
    }

    // May be called repeatedly in one test: the list is rebuilt from the scene's present state and
    // the frame is cleared, so nothing of the previous picture remains.
    void Render() {
        scene_.Step();
        std::vector<engine::UiDrawItem> items;
        engine::BuildUiDrawList(items);
        test::RenderGlContext::Clear();
        renderer_->Draw(items, glm::vec2(test::RenderGlContext::kSize));
    }

    // Pixels in [x0, x1) x [y0, y1) that are not the black background.
    static int LitPixels(int x0, int y0, int x1, int y1) {
        glFinish();
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>((x1 - x0) * (y1 - y0)) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Alpha is left out, and a channel value of 1 is enough, so the faint edges of glyphs
            // count as lit.
            lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
        }
        return lit;
    }

    // Red at full strength, 0..255 per channel, within one step of rounding.
    static void ExpectColor(const Rgba& actual, const Rgba& expected, const std::string& where) {
        // Alpha is not compared, whatever the expected colour holds. An expected 128 accepts 126
        // to 130.
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual[c], expected[c], 2) << where << " channel " << c;
        }
    }

    // Adds a centred text of size 48 under the root. The component stays with its game object in
    // the scene, and tests change it through the returned reference between renders.
    engine::Text& AddText(const std::string& name, const std::string& content, glm::vec2 size) {
        engine::RectTransform& rect = scene_.Add(name, scene_.root(), size);
        engine::Text& text = *rect.gameObject().AddComponent<engine::Text>();
        text.SetText(content);
        text.SetFontSize(48);
        text.SetAlignment(engine::TextAnchor::kMiddleCenter);
        return text;
    }

    // First member, so the context exists before the renderer is made and is destroyed after it.
    test::RenderGlContext gl_{GetParam()};
    engine::test::UiScene scene_;
    std::unique_ptr<UiRenderer> renderer_;
};

TEST_P(RenderUiTest, ColouredImageCoversExactlyItsRect) {
    // 200x100 centred at (460, 740): x 360..560, y 690..790.
    scene_.AddImage("red", scene_.root(), {200, 100}, {100, 100}).SetColor({1, 0, 0, 1});
    Render();

    const Rgba red{255, 0, 0, 255};
    const Rgba black{0, 0, 0, 255};
    ExpectColor(test::RenderGlContext::Pixel(460, 740), red, "centre");
    // The samples keep a pixel or two away from the edges, inside at 361 and 558, outside at 358
    // and 562, so rounding on the border itself does not decide the test.
    ExpectColor(test::RenderGlContext::Pixel(361, 691), red, "inside bottom-left");
    ExpectColor(test::RenderGlContext::Pixel(558, 788), red, "inside top-right");
    for (const glm::ivec2 outside :
         {glm::ivec2{358, 740}, glm::ivec2{562, 740}, glm::ivec2{460, 688}, glm::ivec2{460, 792},
          glm::ivec2{100, 100}}) {
        ExpectColor(test::RenderGlContext::Pixel(outside.x, outside.y), black,
                    "outside at " + std::to_string(outside.x) + "," + std::to_string(outside.y));
    }
}

TEST_P(RenderUiTest, LaterItemsDrawOnTop) {
    scene_.AddImage("under", scene_.root(), {200, 200}).SetColor({1, 0, 0, 1});
    scene_.AddImage("over", scene_.root(), {100, 100}).SetColor({0, 0, 1, 1});
    Render();

    ExpectColor(test::RenderGlContext::Pixel(360, 640), {0, 0, 255, 255}, "overlap");
    // The upper image ends at y 590 and the lower one at y 540, so 560 shows the lower one alone.
    ExpectColor(test::RenderGlContext::Pixel(360, 560), {255, 0, 0, 255}, "under only");
}

// Both points lie inside the image's full rect, in opposite halves, so an unfilled or completely
// filled image fails one of them.
struct FillCase {
    const char* name;
    engine::FillMethod method;
    // Its meaning depends on the method: 0 is the left edge for horizontal but the bottom for
    // vertical and radial. Half a radial fill from the bottom runs clockwise, so it covers the
    // left half.
    int origin;
    glm::ivec2 filled;  // a point that must be lit
    glm::ivec2 empty;   // a point that must stay background
};

TEST_P(RenderUiTest, HalfFillCoversHalfTheImage) {
    // 200x200 centred: x 260..460, y 540..740.
    const std::array<FillCase, 4> cases = {{
        {"horizontal from the left", engine::FillMethod::kHorizontal, 0, {300, 640}, {420, 640}},
        {"horizontal from the right", engine::FillMethod::kHorizontal, 1, {420, 640}, {300, 640}},
        {"vertical from the bottom", engine::FillMethod::kVertical, 0, {360, 580}, {360, 700}},
        {"radial from the bottom", engine::FillMethod::kRadial360, 0, {300, 640}, {420, 640}},
    }};
    // One image serves all the cases. Method and origin are both set each time, so nothing carries
    // over from the case before.
    engine::Image& image = scene_.AddImage("bar", scene_.root(), {200, 200});
    image.SetColor({0, 1, 0, 1});
    image.SetType(engine::ImageType::kFilled);
    image.SetFillAmount(0.5f);
    for (const FillCase& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        Render();
        ExpectColor(test::RenderGlContext::Pixel(c.filled.x, c.filled.y), {0, 255, 0, 255},
                    std::string(c.name) + ": filled side");
        ExpectColor(test::RenderGlContext::Pixel(c.empty.x, c.empty.y), {0, 0, 0, 255},
                    std::string(c.name) + ": cut side");
    }
    image.SetFillMethod(engine::FillMethod::kHorizontal);
    image.SetFillOrigin(0);
    Render();
    // The points above only sample each half, while this measures the area: 100 * 200 = 20000
    // pixels, give or take 400, which is two columns of the image's height.
    EXPECT_NEAR(LitPixels(260, 540, 460, 740), 100 * 200, 200 * 2);
}

TEST_P(RenderUiTest, CanvasGroupAlphaBlendsOverWhatIsBelow) {
    scene_.AddImage("floor", scene_.root(), {400, 400}).SetColor({0, 0, 1, 1});
    engine::RectTransform& panel = scene_.Add("panel", scene_.root(), {200, 200});
    // The alpha is set on the parent only, so the test also shows that it reaches the child image.
    panel.gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    scene_.AddImage("white", &panel.transform(), {200, 200}).SetColor({1, 1, 1, 1});
    Render();

    // Half of white over blue: red and green are 0.5 * 255, about 128, and blue stays 255 because
    // both layers have it in full.
    ExpectColor(test::RenderGlContext::Pixel(360, 640), {128, 128, 255, 255}, "blended");
    ExpectColor(test::RenderGlContext::Pixel(360, 800), {0, 0, 255, 255}, "floor only");
}

TEST_P(RenderUiTest, ButtonShowsItsPressedAndDisabledTints) {
    engine::Button& button = scene_.AddButton("button", scene_.root(), {200, 100});
    button.gameObject().GetComponent<engine::Image>()->SetColor({1, 1, 1, 1});
    // The expected tints are read from the button itself, so the test holds for whatever colours
    // it starts with.
    const engine::ColorBlock tints = button.colors();
    // The image is white and the background black, so a pixel is just tint times alpha: a channel
    // of 0.8 at alpha 0.5 would give 102. Only the red channel is passed in below, which relies on
    // the tints being grey.
    const auto shade = [](float channel, float alpha) {
        return static_cast<std::uint8_t>(std::lround(channel * alpha * 255.f));
    };

    // The pointer stays down while Render steps the scene, so the frame shows the button held.
    scene_.runtime.input().PointerDown(engine::test::UiScene::kCenter);
    Render();
    const std::uint8_t pressed = shade(tints.pressed.r, tints.pressed.a);
    ExpectColor(test::RenderGlContext::Pixel(360, 640), {pressed, pressed, pressed, 255},
                "pressed");
    // Released first, so that the next picture shows the disabled state and not a press still
    // going on.
    scene_.Up(engine::test::UiScene::kCenter);

    button.SetInteractable(false);
    Render();
    const std::uint8_t disabled = shade(tints.disabled.r, tints.disabled.a);
    ExpectColor(test::RenderGlContext::Pixel(360, 640), {disabled, disabled, disabled, 255},
                "disabled");
}

TEST_P(RenderUiTest, ClippedItemsStayInsideTheirMask) {
    engine::RectTransform& mask = scene_.Add("mask", scene_.root(), {100, 100});
    mask.gameObject().AddComponent<engine::RectMask>();
    scene_.AddImage("wide", &mask.transform(), {400, 40}).SetColor({1, 1, 0, 1});
    Render();

    ExpectColor(test::RenderGlContext::Pixel(360, 640), {255, 255, 0, 255}, "inside the mask");
    // The image spans x 160..560 and the mask only 310..410, so without clipping this point would
    // be yellow.
    ExpectColor(test::RenderGlContext::Pixel(450, 640), {0, 0, 0, 255}, "outside the mask");
}

TEST_P(RenderUiTest, TextDrawsInsideItsRect) {
    if (!renderer_->text().ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    const std::array<std::string, 3> labels = {"Level 12", "关卡 胜利", "金币 x3"};
    engine::Text& text = AddText("label", "", {400, 100});  // x 160..560, y 590..690
    text.SetColor({1, 1, 1, 1});
    for (const std::string& label : labels) {
        text.SetText(label);
        Render();
        EXPECT_GT(LitPixels(160, 590, 560, 690), 200) << label;
        // This strip and the one above stop 10 px short of the rect, so pixels right next to its
        // edge are not judged.
        EXPECT_EQ(LitPixels(0, 0, 720, 580), 0) << label << ": below the rect";
        EXPECT_EQ(LitPixels(0, 700, 720, 1280), 0) << label << ": above the rect";
    }
}

TEST_P(RenderUiTest, TextTakesItsColourAndAlignment) {
    if (!renderer_->text().ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    engine::Text& text = AddText("label", "胜利", {600, 100});  // x 60..660, y 590..690
    text.SetColor({1, 0, 0, 1});
    text.SetAlignment(engine::TextAnchor::kMiddleLeft);
    Render();
    // Two characters at 48 px are about 96 px wide, so they fit well within the 200 px at either
    // end of the rect.
    EXPECT_GT(LitPixels(60, 590, 260, 690), 100) << "left third";
    EXPECT_EQ(LitPixels(460, 590, 660, 690), 0) << "right third";
    glFinish();
    std::vector<std::uint8_t> pixels(200 * 100 * 4);
    glReadPixels(60, 590, 200, 100, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Green and blue must be zero in antialiased pixels too, so the text colour has to scale with
    // the glyph's coverage.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Fatal, so a wrong colour stops at the first bad pixel instead of reporting up to 20000
        // of them.
        ASSERT_EQ(pixels[i + 1], 0) << "only red is drawn";
        ASSERT_EQ(pixels[i + 2], 0) << "only red is drawn";
    }

    text.SetAlignment(engine::TextAnchor::kMiddleRight);
    Render();
    EXPECT_EQ(LitPixels(60, 590, 260, 690), 0) << "left third";
    EXPECT_GT(LitPixels(460, 590, 660, 690), 100) << "right third";
}

TEST_P(RenderUiTest, BestFitGrowsTheTextToItsRectWithoutSpilling) {
    if (!renderer_->text().ok()) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    engine::Text& text = AddText("label", "胜利 Win", {400, 100});  // x 160..560, y 590..690
    text.SetFontSize(10);
    Render();
    // The size 10 text is the yardstick for the fitted one.
    const int small = LitPixels(160, 590, 560, 690);

    text.SetBestFit(true);
    // The upper limit is far more than the 100 px high rect can hold, so the rect and not the
    // range decides the size.
    text.SetBestFitRange(10, 300);
    Render();
    // Lit area grows roughly with the square of the font size, so four times the pixels means
    // about twice the size.
    EXPECT_GT(LitPixels(160, 590, 560, 690), 4 * small);
    // Equal counts for the whole window and for the rect mean that nothing is lit outside it.
    EXPECT_EQ(LitPixels(0, 0, 720, 1280), LitPixels(160, 590, 560, 690)) << "spilled out";
}

TEST_P(RenderUiTest, MissingSpriteFileDrawsThePlainColour) {
    engine::Sprite missing{"UI/Missing", "/nonexistent/UI/Missing.png", {16, 16}};
    engine::Image& image = scene_.AddImage("icon", scene_.root(), {100, 100});
    image.SetSprite(&missing);
    // Cyan differs from both the black background and plain white, so neither a skipped image nor
    // an untinted one would pass.
    image.SetColor({0, 1, 1, 1});
    Render();
    ExpectColor(test::RenderGlContext::Pixel(360, 640), {0, 255, 255, 255}, "centre");
}

INSTANTIATE_TEST_SUITE_P(RenderApis, RenderUiTest, ::testing::Values(Api::kCore33, Api::kEs30),
                         [](const auto& info) {
                             // Used in the test names, which gtest requires to be distinct and
                             // free of punctuation.
                             return info.param == Api::kCore33 ? "Core33" : "Es30";
                         });

}  // namespace render_ui_test
}  // namespace app
