/*
 * Checks which graphic a button tints when graphics are added to or destroyed on its object. The
 * rule throughout is that the target is the first graphic on the object, or null when there is
 * none. Each table row prepares the graphics, has the button read its target, makes one change and
 * names the graphic expected next. A separate test looks at the target from inside the destruction
 * of a graphic, before the call that destroys it has returned.
 */
#include <functional>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Text.h"

namespace engine {
namespace selectable_target_test {

using test::UiScene;

// A graphic that reports, while it is being destroyed, which graphic the button beside it tints.
class ProbeGraphic final : public Graphic {
public:
    std::function<void()> onDestroy;
    void OnDestroy() override {
        // Calling an empty std::function throws, and a probe may be destroyed without a callback
        // set.
        if (onDestroy) {
            onDestroy();
        }
    }
};

// A switched-off button on an object of its own (so that its graphic shows the disabled tint),
// read once before each change.
struct Parts {
    // Holds no graphic, since the rows create and destroy them; they look them up on the object
    // instead.
    UiScene& scene;
    GameObject& object;
    Button& button;
};

struct TargetCase {
    const char* name;
    std::function<void(Parts&)> before;      // the graphics on the object when the button is read
    std::function<Graphic*(Parts&)> change;  // gives the graphic the button tints afterwards
};

const TargetCase kCases[] = {
    {"a graphic is added to an object without one", [](Parts&) {},
     [](Parts& p) -> Graphic* { return p.object.AddComponent<Image>(); }},
    {"its graphic is destroyed", [](Parts& p) { p.object.AddComponent<Image>(); },
     [](Parts& p) -> Graphic* {
         // With its only graphic gone the button must give null, not a pointer to the destroyed
         // image.
         p.scene.runtime.DestroyImmediate(p.object.GetComponent<Image>());
         return nullptr;
     }},
    {"the first of two graphics is destroyed",
     [](Parts& p) {
         p.object.AddComponent<Image>();
         p.object.AddComponent<Text>();
     },
     [](Parts& p) -> Graphic* {
         // The text was added second, so it becomes the first graphic and takes over as the
         // target.
         p.scene.runtime.DestroyImmediate(p.object.GetComponent<Image>());
         return p.object.GetComponent<Text>();
     }},
    {"the second of two graphics is destroyed",
     [](Parts& p) {
         p.object.AddComponent<Image>();
         p.object.AddComponent<Text>();
     },
     [](Parts& p) -> Graphic* {
         p.scene.runtime.DestroyImmediate(p.object.GetComponent<Text>());
         return p.object.GetComponent<Image>();
     }},
    {"a graphic is added behind the one it has", [](Parts& p) { p.object.AddComponent<Text>(); },
     [](Parts& p) -> Graphic* {
         // The text came first and stays the target; a later graphic must not take its place.
         p.object.AddComponent<Image>();
         return p.object.GetComponent<Text>();
     }},
};

TEST(SelectableTargetTest, TheTintFollowsTheGraphicsOnTheObject) {
    for (const TargetCase& c : kCases) {
        UiScene scene;
        GameObject& object = scene.Add("button", scene.root(), {200, 100}).gameObject();
        Button& button = *object.AddComponent<Button>();
        button.SetInteractable(false);
        Parts parts{scene, object, button};
        c.before(parts);
        scene.Step();
        // This read comes before the change, so a target remembered here has to be dropped or kept
        // correctly afterwards.
        EXPECT_EQ(button.targetGraphic(), object.GetComponent<Graphic>()) << c.name;

        Graphic* const expected = c.change(parts);
        // Read before the next frame, so the target must be right as soon as the change is made.
        EXPECT_EQ(button.targetGraphic(), expected) << c.name;
        EXPECT_EQ(button.targetGraphic(), object.GetComponent<Graphic>()) << c.name;
        scene.Step();
        // Null in the row that destroys the only graphic, where there is nothing left to tint.
        if (expected) {
            EXPECT_EQ(expected->stateTint(), button.colors().disabled) << c.name;
        }
    }
}

TEST(SelectableTargetTest, AGraphicBeingDestroyedIsNoLongerTheTarget) {
    UiScene scene;
    GameObject& object = scene.Add("button", scene.root(), {200, 100}).gameObject();
    // The order of adding matters: the probe comes first and is the target, and the text is next
    // in line.
    ProbeGraphic& doomed = *object.AddComponent<ProbeGraphic>();
    Text& text = *object.AddComponent<Text>();
    Button& button = *object.AddComponent<Button>();
    scene.Step();
    ASSERT_EQ(button.targetGraphic(), &doomed);

    // Starts as the probe so that the check below also fails if the callback never runs.
    const Graphic* seen = &doomed;
    // Runs inside DestroyImmediate, while the probe object still exists. Even then the button must
    // already name the text, or other code called at that moment could be given a graphic that is
    // about to go.
    doomed.onDestroy = [&] { seen = button.targetGraphic(); };
    scene.runtime.DestroyImmediate(&doomed);
    EXPECT_EQ(seen, &text);
    EXPECT_EQ(button.targetGraphic(), &text);
}

}  // namespace selectable_target_test
}  // namespace engine
