/*
 * Builds small scenes, flattens them into a draw list and checks which graphics are listed, in
 * what order, and with what colour, corners and clip rectangle. Scene positions are in screen
 * pixels with the origin at the lower left, which is where the expected numbers come from.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace ui_draw_list_test {

using test::UiScene;

// Reduces the list to object names, so that one comparison checks both order and omissions.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) {
        names.push_back(item.graphic->gameObject().name());
    }
    return names;
}

TEST(UiDrawListTest, ListsVisibleGraphicsBottomFirst) {
    UiScene scene;
    // This canvas is created before the other content, yet its dialog is listed last, because
    // sorting order 2 outranks creation order.
    Canvas& popup = scene.AddCanvas("popupCanvas", 2);
    scene.AddImage("dialog", &popup.transform(), {300, 300});
    Image& background = scene.AddImage("background", scene.root(), {720, 1280});
    scene.AddImage("icon", &background.transform(), {50, 50});
    // A fully transparent graphic is left out, although it would still catch the pointer.
    scene.AddImage("hidden", scene.root(), {50, 50}).SetColor(Color::Clear());
    scene.AddImage("off", scene.root(), {50, 50}).gameObject().SetActive(false);
    scene.Add("label", scene.root(), {50, 50}).gameObject().AddComponent<Text>();

    std::vector<UiDrawItem> items;
    BuildUiDrawList(items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"background", "icon", "label", "dialog"}));
    // A text graphic sets `text` and leaves `image` null; code reading an item must check which
    // one it has.
    EXPECT_NE(items[2].text, nullptr);
    EXPECT_EQ(items[2].image, nullptr);
    EXPECT_EQ(items[3].sortingOrder, 2);
    // Corners 0 and 2 are opposite: the 720x1280 image centred at (360, 640) spans the whole
    // screen.
    EXPECT_EQ(items[0].corners[0], glm::vec2(0, 0));
    EXPECT_EQ(items[0].corners[2], glm::vec2(720, 1280));
}

TEST(UiDrawListTest, ColourCombinesTintAndGroupAlpha) {
    UiScene scene;
    RectTransform& panel = scene.Add("panel", scene.root(), {400, 400});
    panel.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    RectTransform& inner = scene.Add("inner", &panel.transform(), {300, 300});
    inner.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Button& button = scene.AddButton("button", &inner.transform(), {100, 100});
    button.gameObject().GetComponent<Image>()->SetColor({1.f, 0.5f, 0.f, 0.8f});
    button.SetInteractable(false);

    std::vector<UiDrawItem> items;
    BuildUiDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    const Color disabled = button.colors().disabled;
    EXPECT_FLOAT_EQ(items[0].color.r, disabled.r);
    EXPECT_FLOAT_EQ(items[0].color.g, 0.5f * disabled.g);
    EXPECT_FLOAT_EQ(items[0].color.b, 0.f);
    // Alphas multiply down the tree: 0.8 from the image, the disabled tint's alpha, and 0.5 * 0.5
    // from the two nested groups.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.8f * disabled.a * 0.25f);

    panel.gameObject().GetComponent<CanvasGroup>()->SetAlpha(0.f);
    // The vector still holds the button from the first build, so an empty result also proves that
    // building replaces the old contents.
    BuildUiDrawList(items);
    EXPECT_TRUE(items.empty());
}

TEST(UiDrawListTest, MasksClipTheirDescendants) {
    UiScene scene;
    Image& window = scene.AddImage("window", scene.root(), {200, 100});
    window.gameObject().AddComponent<RectMask>();
    scene.AddImage("content", &window.transform(), {400, 400});

    std::vector<UiDrawItem> items;
    BuildUiDrawList(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].clipped);  // the mask's own graphic
    EXPECT_TRUE(items[1].clipped);
    // The 200x100 window is centred at (360, 640), so its clip starts at (360 - 100, 640 - 50).
    EXPECT_EQ(items[1].clip, (Rect{{260, 590}, {200, 100}}));
}

}  // namespace ui_draw_list_test
}  // namespace engine
