/*
 * Drives a slider through its setters and through a simulated finger, then checks the stored
 * value, the listener calls and the fill's geometry. The fixture builds a fresh widget tree for
 * each test and records every notified value in order, so a test can also prove that a step stayed
 * silent.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace slider_test {

using test::UiScene;

class SliderTest : public testing::Test {
protected:
    // Members initialize in declaration order, so the tree and `changes` all exist before this
    // body links them.
    SliderTest() {
        slider.SetFillRect(&fill);
        slider.onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }

    UiScene scene;
    // A 400x40 track centred on the screen, with a fill area filling it.
    Image& track = scene.AddImage("slider", scene.root(), {400, 40});
    Slider& slider = *track.gameObject().AddComponent<Slider>();
    RectTransform& fillArea = [this]() -> RectTransform& {
        RectTransform& area = scene.Add("fillArea", &track.transform(), {0, 0});
        // The area stretches over the track, so the fill's anchors are fractions of 400 px.
        area.SetAnchors({0, 0}, {1, 1});
        return area;
    }();
    RectTransform& fill = scene.AddImage("fill", &fillArea.transform(), {0, 0}).rectTransform();
    std::vector<float> changes;
};

TEST_F(SliderTest, ClampsAndRoundsValues) {
    // Whole-number results must also lie in the range: 0.5..2.5 holds only 1 and 2, so 2.5 gives 2
    // and 0.5 gives 1. No whole number lies in 0.2..0.8, so 0.7 stays. The reversed range 10..0
    // still clamps between its ends.
    const struct {
        float min, max;
        bool whole;
        float set, expected;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f},    {0, 1, false, 2.f, 1.f},
        {0, 1, false, -3.f, 0.f},       {0, 10, true, 3.4f, 3.f},
        {0, 10, true, 3.5f, 4.f},       {0, 10, true, 12.f, 10.f},
        {0.5f, 2.5f, true, 2.5f, 2.f},  {0.5f, 2.5f, true, 0.5f, 1.f},
        {0.2f, 0.8f, true, 0.7f, 0.7f}, {10, 0, false, 4.f, 4.f},
        {10, 0, false, 20.f, 10.f},     {-5, 5, true, -2.6f, -3.f},
    };
    for (const auto& c : cases) {
        slider.SetMinValue(c.min);
        slider.SetMaxValue(c.max);
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected)
            << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
    }
}

TEST_F(SliderTest, NotifiesOnlyRealChanges) {
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(7.f);  // clamps to 1
    slider.SetValue(9.f);  // still 1
    slider.SetValueWithoutNotify(0.2f);
    // NaN is ignored: the value stays 0.2 and no listener runs.
    slider.SetValue(std::nanf(""));
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
}

TEST_F(SliderTest, RangeChangesReclampTheValue) {
    slider.SetValue(0.8f);
    // Shrinking the range moves the value from 0.8 to 0.5, which counts as a change and is
    // notified.
    slider.SetMaxValue(0.5f);
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    slider.SetMinValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider.minValue(), 0.f);
    EXPECT_EQ(changes, (std::vector<float>{0.8f, 0.5f}));
}

TEST_F(SliderTest, FillShowsTheNormalizedValue) {
    slider.SetMinValue(10);
    slider.SetMaxValue(20);
    slider.SetValue(12.5f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.25f);
    EXPECT_NEAR(ScreenBounds(fill).size.x, 100.f, 1e-3f);

    // A quarter-full slider now fills from the right edge, from 0.75 to 1.
    slider.SetDirection(SliderDirection::kRightToLeft);
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.f);

    Image& filled = *fill.gameObject().GetComponent<Image>();
    // A filled image shows the value by its fill amount, so its rectangle goes back to starting at
    // 0.
    filled.SetType(ImageType::kFilled);
    slider.SetValue(15.f);
    EXPECT_FLOAT_EQ(filled.fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.f);
}

TEST_F(SliderTest, FingerSetsTheValueAlongTheTrack) {
    slider.SetMaxValue(100);
    slider.SetWholeNumbers(true);
    const glm::vec2 left = UiScene::kCenter - glm::vec2(200, 0);
    // The track runs 400 px from x = 160, so 100 px along it is a quarter of 0..100.
    scene.Down(left + glm::vec2(100, 0));
    EXPECT_FLOAT_EQ(slider.value(), 25.f);
    scene.MoveTo(left + glm::vec2(300, 0));
    EXPECT_FLOAT_EQ(slider.value(), 75.f);
    scene.MoveTo(left + glm::vec2(900, 0));  // past the end
    EXPECT_FLOAT_EQ(slider.value(), 100.f);
    scene.Up(left + glm::vec2(900, 0));

    slider.SetInteractable(false);
    // An interactable slider would drop to 0 here.
    scene.Tap(left);
    EXPECT_FLOAT_EQ(slider.value(), 100.f);
}

}  // namespace slider_test
}  // namespace engine
