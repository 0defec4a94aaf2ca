#include <vector>

#include <gtest/gtest.h>

#include "app/render/LabelLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiTestScene.h"

namespace app {
namespace label_layout_test {

using engine::Rect;

// A screen of 720x1280 whose canvas centre is (360, 640): a button at the top, an effects layer
// with a flying coin and its empty amount over the middle, and a full-screen dimming.
class LabelLayoutTest : public testing::Test {
protected:
    LabelLayoutTest() {
        scene_.AddImage("dimming", scene_.root(), {720, 1280});
        scene_.AddImage("button", scene_.root(), {100, 100}, {0, 500});  // (310..410, 1090..1190)
        engine::Transform& effects =
            scene_.Add("Front", scene_.root(), {720, 1280}).gameObject().transform();
        engine::Image& coin = scene_.AddImage("coin", &effects, {44, 44});  // around the centre
        scene_.Add("amount", &coin.transform(), {120, 40}, {0, -100})
            .gameObject()
            .AddComponent<engine::Text>();  // (300..420, 520..560), says nothing
        effects_ = &effects;
        scene_.Step();
    }
    void Begin(const engine::Transform* effects) {
        std::vector<engine::UiDrawItem> items;
        engine::BuildUiDrawList(items);
        layout_.SetPassingEffects(effects);
        layout_.Begin(items, {720.f, 1280.f});
    }

    engine::test::UiScene scene_;
    const engine::Transform* effects_ = nullptr;
    LabelLayout layout_;
};

TEST_F(LabelLayoutTest, ALabelIsLeftOutOverTheHudOrAnEarlierLabel) {
    Begin(effects_);
    EXPECT_EQ(layout_.hud().size(), 1u) << "the button; not the dimming, the coin or the amount";
    EXPECT_FALSE(layout_.Place({{380.f, 1060.f}, {60.f, 40.f}})) << "over the button";
    EXPECT_TRUE(layout_.Place({{100.f, 1060.f}, {60.f, 40.f}}));
    EXPECT_FALSE(layout_.Place({{140.f, 1080.f}, {60.f, 40.f}})) << "over the label placed";
    EXPECT_TRUE(layout_.Place({{159.f, 1060.f}, {60.f, 40.f}})) << "touching is not covering";
    EXPECT_EQ(layout_.placed().size(), 2u);
}

TEST_F(LabelLayoutTest, FlyingEffectsAndEmptyTextsLetLabelsThrough) {
    const Rect overCoin{{340.f, 620.f}, {40.f, 40.f}};
    const Rect overAmount{{330.f, 530.f}, {40.f, 40.f}};
    Begin(effects_);
    EXPECT_TRUE(layout_.Place(overCoin));
    EXPECT_TRUE(layout_.Place(overAmount));

    // Without an effects layer the coin is a widget like any other; its empty amount is not.
    Begin(nullptr);
    EXPECT_FALSE(layout_.Place(overCoin));
    EXPECT_TRUE(layout_.Place(overAmount));
}

TEST_F(LabelLayoutTest, ABlockedLabelMovesDownUnderWhatIsInItsWayWhenThatIsShort) {
    Begin(effects_);
    ASSERT_TRUE(layout_.Place({{100.f, 700.f}, {200.f, 100.f}}));  // a sign, 700..800
    ASSERT_TRUE(layout_.Place({{100.f, 640.f}, {40.f, 40.f}}));    // a small label, 640..680
    // A count whose top reaches into the sign goes down under it: by 10, then clear.
    EXPECT_EQ(layout_.Place({{200.f, 660.f}, {40.f, 50.f}}, 50.f), 10.f);
    EXPECT_EQ(layout_.placed().back().min, glm::vec2(200.f, 650.f));
    // Under the sign stands the small label: a second step goes under that too.
    EXPECT_EQ(layout_.Place({{110.f, 760.f}, {20.f, 30.f}}, 200.f), 150.f);
    // Too far down for its reach, or blocked by the button: left out.
    EXPECT_EQ(layout_.Place({{250.f, 720.f}, {40.f, 50.f}}, 49.f), std::nullopt);
    EXPECT_EQ(layout_.Place({{380.f, 1150.f}, {40.f, 50.f}}, 0.f), std::nullopt);
    EXPECT_EQ(layout_.placed().size(), 4u);
    // Clear where it stands, it stays there.
    EXPECT_EQ(layout_.Place({{500.f, 300.f}, {40.f, 50.f}}, 50.f), 0.f);
}

}  // namespace label_layout_test
}  // namespace app
