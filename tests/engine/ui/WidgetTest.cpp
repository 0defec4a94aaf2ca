/*
 * Covers the smaller widgets and the helpers under them: toggles, image fill and aspect, text and
 * its UTF-8 repair, font fitting, and PNG headers. Widget tests use a scene, while the helpers are
 * plain functions fed from tables. Much of it concerns bad input, which is clamped, ignored,
 * repaired or reported, depending on the function.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace widget_test {

using test::UiScene;

TEST(ToggleTest, ClickFlipsAndShowsTheMark) {
    UiScene scene;
    Image& box = scene.AddImage("box", scene.root(), {60, 60});
    Toggle& toggle = *box.gameObject().AddComponent<Toggle>();
    Image& mark = scene.AddImage("mark", &box.transform(), {40, 40});
    toggle.SetGraphic(&mark);
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    // The mark lies over the box's centre, so this tap lands on the child and must still reach the
    // toggle on its parent.
    scene.Tap(UiScene::kCenter);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark.enabled());
    scene.Tap(UiScene::kCenter);  // the hidden mark no longer covers the box
    EXPECT_TRUE(toggle.isOn());
    // Already on, so no notification; the next call does change the state, but silently. Only the
    // two taps end up in `changes`.
    toggle.SetIsOn(true);
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetInteractable(false);
    scene.Tap(UiScene::kCenter);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_FALSE(toggle.isOn());
}

TEST(ImageTest, FillAmountAndOriginAreChecked) {
    UiScene scene;
    Image& image = scene.AddImage("bar", scene.root(), {100, 10});
    image.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.f);
    image.SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.f);
    image.SetFillAmount(0.3f);
    // Clamping cannot place NaN, so it is ignored and 0.3 stays.
    image.SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.3f);

    image.SetFillOrigin(3);  // kept whatever the method: templates may set it first
    image.SetFillMethod(FillMethod::kRadial360);
    EXPECT_EQ(image.fillOrigin(), 3);
    // Origins run from 0 to 3; anything past that falls back to 0.
    image.SetFillOrigin(4);
    EXPECT_EQ(image.fillOrigin(), 0);
}

TEST(ImageTest, PreservedAspectFitsInsideAndCentres) {
    const Rect area{{0, 0}, {200, 100}};
    const struct {
        glm::vec2 sprite;
        Rect expected;
    } cases[] = {
        {{50, 50}, {{50, 0}, {100, 100}}},   // square in a wide box
        {{400, 100}, {{0, 25}, {200, 50}}},  // wider than the box
        {{20, 10}, {{0, 0}, {200, 100}}},    // same shape, grown
        {{0, 10}, area},                     // no size: the whole box
    };
    for (const auto& c : cases) {
        // The scale is the smaller of the two side ratios, and the rest is split evenly. For
        // 400x100 in 200x100 that is min(0.5, 1) = 0.5, giving 200x50 with 25 below and above.
        const Rect fitted = FitPreservingAspect(area, c.sprite);
        EXPECT_EQ(fitted, c.expected) << c.sprite.x << "x" << c.sprite.y;
    }

    UiScene scene;
    Image& image = scene.AddImage("icon", scene.root(), {200, 100});
    const Sprite tall{"UI/Tall", "", {10, 20}};
    image.SetSprite(&tall);
    EXPECT_EQ(image.DrawRect(area), area);
    image.SetPreserveAspect(true);
    // The 10x20 sprite grows by min(20, 5) = 5 to 50x100, leaving 75 on each side.
    EXPECT_EQ(image.DrawRect(area), (Rect{{75, 0}, {50, 100}}));
}

TEST(TextTest, KeepsUtf8AndRepairsBadBytes) {
    UiScene scene;
    Text& text = *scene.Add("label", scene.root(), {300, 60}).gameObject().AddComponent<Text>();
    text.SetText("倒计时:01:05");
    EXPECT_EQ(text.text(), "倒计时:01:05");
    const auto version = text.version();
    text.SetText("倒计时:01:05");
    EXPECT_EQ(text.version(), version);  // unchanged text is not a change
    // 0xC3 opens a two-byte sequence but "(" cannot continue it. Only the bad byte is replaced
    // with U+FFFD; the bracket survives.
    text.SetText("ok\xC3(");
    EXPECT_EQ(text.text(), "ok\xEF\xBF\xBD(");
    EXPECT_GT(text.version(), version);

    // A size of 0 reads back as 14, and a range whose maximum is below its minimum gives a maximum
    // of 40.
    text.SetFontSize(0);
    EXPECT_EQ(text.fontSize(), 14);
    text.SetBestFitRange(30, 20);
    EXPECT_EQ(text.bestFitMaxSize(), 40);
}

TEST(Utf8Test, RejectsIllFormedSequences) {
    // Each rejected byte becomes its own U+FFFD, not each sequence: the truncated E9 87 yields two
    // and the four bytes past U+10FFFF yield four.
    const struct {
        std::string text;
        bool valid;
        std::string sanitized;
    } cases[] = {
        {"plain", true, "plain"},
        {"金币 +30", true, "金币 +30"},
        {"\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},                   // U+1F600
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong '/'
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF4\x90\x80\x80", false,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"ab\xE9\x87", false, "ab\xEF\xBF\xBD\xEF\xBF\xBD"},   // cut short
        {"\x80x", false, "\xEF\xBF\xBDx"},                     // stray continuation
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(SanitizeUtf8(c.text), c.sanitized) << c.text;
        // Repaired text must itself be valid, whatever went in.
        EXPECT_TRUE(IsValidUtf8(SanitizeUtf8(c.text)));
    }
}

TEST(TextTest, BestFitPicksTheLargestSizeThatFits) {
    // A line of 10 glyphs, each as wide as the size and 1.25 sizes tall.
    const auto measure = [](int size) { return glm::vec2(10.f * size, 1.25f * size); };
    // Width decides here: 300 / 10 = 30, and the height of 37.5 fits easily.
    EXPECT_EQ(FitFontSize(10, 40, {300, 100}, measure), 30);
    // Height decides here: 30 / 1.25 = 24, with a width of only 240.
    EXPECT_EQ(FitFontSize(10, 40, {1000, 30}, measure), 24);
    EXPECT_EQ(FitFontSize(10, 40, {5000, 5000}, measure), 40);
    EXPECT_EQ(FitFontSize(10, 40, {50, 50}, measure), 10);  // nothing fits: the smallest
}

TEST(SpriteTest, ReadsThePngHeader) {
    // The 24 bytes are an 8-byte signature, a 4-byte length, "IHDR", then width and height,
    // big-endian: 0x02D0 is 720 and 0x0500 is 1280. The explicit length is needed because the
    // literal contains zero bytes, at which the string would otherwise end. The cases below cut
    // and splice at these offsets, for instance 16 for the width.
    const std::string header =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\xd0\0\0\x05\x00", 24);
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        glm::ivec2 size;
    } cases[] = {
        {"good", header + "rest", true, {720, 1280}},
        {"short", header.substr(0, 20), false, {}},
        {"bad signature", "GIF89a" + header.substr(6), false, {}},
        {"not IHDR", header.substr(0, 12) + "IDAT" + header.substr(16), false, {}},
        {"zero width", header.substr(0, 16) + std::string(4, '\0') + header.substr(20), false, {}},
        {"huge", header.substr(0, 16) + "\x7f\xff\xff\xff" + header.substr(20), false, {}},
    };
    for (const auto& c : cases) {
        glm::ivec2 size{0};
        std::string error;
        EXPECT_EQ(ReadPngSize(c.bytes, size, error), c.ok) << c.name;
        if (c.ok) {
            // The size is compared only on success; a failure must explain itself in `error`
            // instead.
            EXPECT_EQ(size, c.size) << c.name;
        } else {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST(SpriteTest, MissingFileIsAnError) {
    std::string error;
    EXPECT_EQ(LoadSprite("/nonexistent/UI/Coin.png", "UI/Coin", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace widget_test
}  // namespace engine
