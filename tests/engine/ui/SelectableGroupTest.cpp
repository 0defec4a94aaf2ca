/*
 * Checks that a button notices every listed change in the groups and parents above it that decides
 * whether it can be used. Each table row first prepares a scene, lets the button be read, and then
 * makes one change that must turn the answer round. The answer is compared straight after the
 * change, with no frame between, and the tint after one more frame. A button that held on to an
 * earlier answer would fail its row.
 */
#include <functional>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace selectable_group_test {

using test::UiScene;

// A button two levels under the canvas ("panel", then "inner"), a group on "panel" and a
// group on another panel, "locked", beside it that does not let its children be used. The
// button has been read (and its tint shown) before each change.
struct Parts {
    // References into the scene of the current row. A change may destroy what one of them names,
    // as with the panel group, so the test reads only the button afterwards.
    UiScene& scene;
    RectTransform& panel;
    RectTransform& inner;
    CanvasGroup& panelGroup;
    RectTransform& locked;
    Button& button;
};

struct GroupCase {
    const char* name;
    std::function<void(Parts&)> before;  // what the scene is like when the button is first read
    // Runs with no frame step after it, so the new answer has to be there when the function
    // returns.
    std::function<void(Parts&)> change;
    // Must differ from the answer that "before" leads to; the test stops at a row where it does
    // not.
    bool interactableAfter;
};

CanvasGroup& GroupOn(GameObject& object) {
    return *object.AddComponent<CanvasGroup>();
}

// The functions get everything through their argument because the table is built before any scene
// exists.
const GroupCase kCases[] = {
    {"a group above is made that does not allow it", [](Parts&) {},
     [](Parts& p) { GroupOn(p.inner.gameObject()).SetInteractable(false); }, false},
    {"the group above stops allowing it", [](Parts&) {},
     [](Parts& p) { p.panelGroup.SetInteractable(false); }, false},
    {"the group above allows it again", [](Parts& p) { p.panelGroup.SetInteractable(false); },
     [](Parts& p) { p.panelGroup.SetInteractable(true); }, true},
    {"the forbidding group is switched off", [](Parts& p) { p.panelGroup.SetInteractable(false); },
     [](Parts& p) { p.panelGroup.SetEnabled(false); }, true},
    {"the forbidding group is switched on again",
     [](Parts& p) {
         // The group forbids use but is switched off, so it has no say and the button starts out
         // usable.
         p.panelGroup.SetInteractable(false);
         p.panelGroup.SetEnabled(false);
     },
     [](Parts& p) { p.panelGroup.SetEnabled(true); }, false},
    {"the forbidding group is destroyed", [](Parts& p) { p.panelGroup.SetInteractable(false); },
     [](Parts& p) { p.scene.runtime.DestroyImmediate(&p.panelGroup); }, true},
    {"the button moves under the locked panel", [](Parts&) {},
     [](Parts& p) { p.button.transform().SetParent(&p.locked.transform()); }, false},
    {"a parent above the button moves under the locked panel", [](Parts&) {},
     [](Parts& p) { p.inner.transform().SetParent(&p.locked.transform()); }, false},
    {"a parent above the button moves under the locked panel keeping its local place",
     [](Parts&) {}, [](Parts& p) { p.inner.transform().SetParent(&p.locked.transform(), false); },
     false},
    {"a parent above moves twice, away and under the locked panel, unread between", [](Parts&) {},
     [](Parts& p) {
         // After the first move nothing reads the button, so its old answer is already out of date
         // when the second move comes. The second one must still count, or the button would miss
         // the locked group.
         p.inner.transform().SetParent(p.scene.root());
         p.inner.transform().SetParent(&p.locked.transform());
     },
     false},
    {"the button moves out from under the locked panel",
     [](Parts& p) { p.button.transform().SetParent(&p.locked.transform()); },
     [](Parts& p) { p.button.transform().SetParent(&p.inner.transform()); }, true},
    {"a group between starts ignoring the forbidding one above",
     [](Parts& p) {
         // The new group on "inner" allows use, yet the panel's refusal above it still wins. Only
         // when the inner group ignores its parents does the search stop short of the panel.
         p.panelGroup.SetInteractable(false);
         GroupOn(p.inner.gameObject());
     },
     [](Parts& p) {
         p.inner.gameObject().GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
     },
     true},
    {"the forbidding group is switched off while its panel is hidden",
     [](Parts& p) { p.panelGroup.SetInteractable(false); },
     [](Parts& p) {
         // The group changes while the button is inactive along with the panel. Showing the panel
         // again must not bring back the answer from before it was hidden.
         p.panel.gameObject().SetActive(false);
         p.panelGroup.SetEnabled(false);
         p.panel.gameObject().SetActive(true);
     },
     true},
};

TEST(SelectableGroupTest, AChangeOfTheGroupsOrParentsAboveIsSeenAtOnceAndInTheTint) {
    for (const GroupCase& c : kCases) {
        // A new scene for each row keeps moved parents and destroyed groups out of the next one.
        UiScene scene;
        RectTransform& panel = scene.Add("panel", scene.root(), {400, 400});
        RectTransform& inner = scene.Add("inner", &panel.transform(), {300, 300});
        CanvasGroup& panelGroup = GroupOn(panel.gameObject());
        RectTransform& locked = scene.Add("locked", scene.root(), {400, 400}, {0, 450});
        GroupOn(locked.gameObject()).SetInteractable(false);
        Button& button = scene.AddButton("button", &inner.transform(), {200, 100});
        Parts parts{scene, panel, inner, panelGroup, locked, button};
        c.before(parts);
        scene.Step();
        const bool interactableBefore = button.IsInteractable();
        // A row whose answer was the same before and after would pass without testing the change.
        ASSERT_NE(interactableBefore, c.interactableAfter) << c.name;

        c.change(parts);
        EXPECT_EQ(button.IsInteractable(), c.interactableAfter) << c.name;
        // Asking the groups directly must give the same answer as the button, so the two cannot
        // drift apart.
        EXPECT_EQ(ResolveGroupState(button.gameObject()).interactable, c.interactableAfter)
            << c.name;
        // The image gets its new tint when the frame runs, unlike the answer above.
        scene.Step();
        const Image& image = *button.gameObject().GetComponent<Image>();
        EXPECT_EQ(image.stateTint(),
                  c.interactableAfter ? button.colors().normal : button.colors().disabled)
            << c.name;
    }
}

}  // namespace selectable_group_test
}  // namespace engine
