/*
 * Decides which object the pointer hits when several overlap. A table of cases each alters a fresh
 * scene of two stacked images and names the expected winner, covering draw order, raycast flags,
 * groups, masks, transforms and canvases. A separate test keeps one scene and changes its
 * components between raycasts, to check that remembered component lookups are refreshed.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiRaycast.h"

namespace engine {
namespace ui_raycast_test {

using test::UiScene;

// "back" and then "front", two 200x200 images on the centre of the screen; each case changes
// the scene and names what the pointer hits at a point ("" for nothing).
struct Parts {
    UiScene& scene;
    Image& back;
    Image& front;
};

struct HitCase {
    const char* name;
    // Runs after both images exist and before the raycast.
    std::function<void(Parts&)> change;
    glm::vec2 point;
    // The expected object's name; an empty string means that nothing is hit.
    const char* hit;
};

CanvasGroup& GroupOn(GameObject& object) {
    return *object.AddComponent<CanvasGroup>();
}

// Both images span x 260..460 and y 540..740. A case that expects "back" therefore shows that
// `front` was passed over, not that the point missed everything.
const HitCase kCases[] = {
    {"later sibling is on top", [](Parts&) {}, UiScene::kCenter, "front"},
    {"child is over its parent",
     [](Parts& p) {
         p.scene.AddImage("child", &p.front.transform(), {50, 50});
     },
     UiScene::kCenter, "child"},
    {"moving to the last sibling brings it to the top",
     [](Parts& p) { p.back.transform().SetAsLastSibling(); }, UiScene::kCenter, "back"},
    {"no raycast target lets the pointer through",
     [](Parts& p) { p.front.SetRaycastTarget(false); }, UiScene::kCenter, "back"},
    {"inactive object is skipped", [](Parts& p) { p.front.gameObject().SetActive(false); },
     UiScene::kCenter, "back"},
    {"disabled graphic is skipped", [](Parts& p) { p.front.SetEnabled(false); }, UiScene::kCenter,
     "back"},
    {"group that does not block lets the pointer through",
     [](Parts& p) { GroupOn(p.front.gameObject()).SetBlocksRaycasts(false); }, UiScene::kCenter,
     "back"},
    {"non-blocking group reaches the children",
     [](Parts& p) {
         // The child has no group of its own; it is let through because its parent's group covers
         // the whole subtree.
         p.scene.AddImage("child", &p.front.transform(), {50, 50});
         GroupOn(p.front.gameObject()).SetBlocksRaycasts(false);
     },
     UiScene::kCenter, "back"},
    {"group ignoring its parents blocks again",
     [](Parts& p) {
         // The canvas group alone would let the pointer through everything. Ignoring parent groups
         // cuts `front` off from it, and its own group blocks.
         GroupOn(p.scene.canvas.gameObject()).SetBlocksRaycasts(false);
         GroupOn(p.front.gameObject()).SetIgnoreParentGroups(true);
     },
     UiScene::kCenter, "front"},
    {"invisible group still blocks", [](Parts& p) { GroupOn(p.front.gameObject()).SetAlpha(0.f); },
     UiScene::kCenter, "front"},
    {"disabled group has no effect",
     [](Parts& p) {
         CanvasGroup& group = GroupOn(p.front.gameObject());
         // Turned off through the flag first, so a disabled group that was still consulted would
         // give "back".
         group.SetBlocksRaycasts(false);
         group.SetEnabled(false);
     },
     UiScene::kCenter, "front"},
    {"transparent image still blocks", [](Parts& p) { p.front.SetColor(Color::Clear()); },
     UiScene::kCenter, "front"},
    {"masked-out part is not hit",
     [](Parts& p) {
         // The window covers x 635..685, so the centre at x = 360 lies outside the mask.
         RectTransform& window = p.scene.Add("window", p.scene.root(), {50, 50}, {300, 0});
         window.gameObject().AddComponent<RectMask>();
         p.front.rectTransform().SetParent(&window.transform(), true);
     },
     UiScene::kCenter, "back"},
    {"masked-in part is hit",
     [](Parts& p) {
         // Here the window covers x 335..385 and y 615..665, which contains the centre.
         RectTransform& window = p.scene.Add("window", p.scene.root(), {50, 50});
         window.gameObject().AddComponent<RectMask>();
         p.front.rectTransform().SetParent(&window.transform(), true);
     },
     UiScene::kCenter, "front"},
    {"zero scale covers nothing",
     [](Parts& p) {
         // A zero scale leaves a rectangle without area, which must count as a miss even at its
         // own centre.
         p.front.transform().SetLocalScale({0, 0, 1});
     },
     UiScene::kCenter, "back"},
    {"rotated square leaves its old corners",
     [](Parts& p) {
         // Turned by 45 degrees, the square becomes a diamond reaching 100 * sqrt(2), about 141,
         // along each axis. The point (95, 95) has |x| + |y| = 190, which is outside the diamond
         // but still inside the unrotated `back`.
         p.front.transform().SetLocalEulerAngles({0, 0, 45});
     },
     UiScene::kCenter + glm::vec2(95, 95), "back"},
    {"rotated square covers its new corners",
     [](Parts& p) {
         // 135 is less than 141, so the diamond's upper tip covers this point, while `back` ends
         // at 100.
         p.front.transform().SetLocalEulerAngles({0, 0, 45});
     },
     UiScene::kCenter + glm::vec2(0, 135), "front"},
    {"right and top edges are outside", [](Parts&) {}, UiScene::kCenter + glm::vec2(100, 0), ""},
    {"left and bottom edges are inside", [](Parts&) {}, UiScene::kCenter - glm::vec2(100, 100),
     "front"},
    {"higher sorting order wins even when enabled first",
     [](Parts& p) {
         Canvas& overlay = p.scene.AddCanvas("overlayCanvas", 1);
         p.scene.AddImage("overlay", &overlay.transform(), {10, 10});
         // Added last but on the base canvas with order 0, so it must lose to the overlay with
         // order 1.
         p.scene.AddImage("later", p.scene.root(), {10, 10});
     },
     UiScene::kCenter, "overlay"},
    {"lower sorting order loses even when enabled later",
     [](Parts& p) {
         // Created after the base canvas, yet order -1 puts it below.
         Canvas& under = p.scene.AddCanvas("underCanvas", -1);
         p.scene.AddImage("under", &under.transform(), {10, 10});
     },
     UiScene::kCenter, "front"},
    {"disabled canvas hides its content", [](Parts& p) { p.scene.canvas.SetEnabled(false); },
     UiScene::kCenter, ""},
    {"disabled nested canvas hides its subtree",
     [](Parts& p) { p.front.gameObject().AddComponent<Canvas>()->SetEnabled(false); },
     UiScene::kCenter, "back"},
};

TEST(UiRaycastTest, HitsTheTopMostTarget) {
    for (const HitCase& c : kCases) {
        // Each case gets its own scene, because the changes are never undone.
        UiScene scene;
        Image& back = scene.AddImage("back", scene.root(), {200, 200});
        Image& front = scene.AddImage("front", scene.root(), {200, 200});
        Parts parts{scene, back, front};
        c.change(parts);
        const GameObject* hit = RaycastUi(c.point);
        EXPECT_EQ(hit ? hit->name() : "", c.hit) << c.name;
    }
}

// The walks remember each object's UI components; changes to them must still be seen.
TEST(UiRaycastTest, SeesComponentsAddedAndRemovedLater) {
    UiScene scene;
    Image& back = scene.AddImage("back", scene.root(), {200, 200});
    // Starts as a bare rectangle without a graphic, so the pointer passes through to `back`.
    RectTransform& front = scene.Add("front", scene.root(), {200, 200});
    EXPECT_EQ(RaycastUi(UiScene::kCenter), &back.gameObject());

    Image& image = *front.gameObject().AddComponent<Image>();
    // The raycast above already walked this object without an image, so a stale lookup would still
    // return `back`.
    EXPECT_EQ(RaycastUi(UiScene::kCenter), &front.gameObject());

    CanvasGroup& group = GroupOn(front.gameObject());
    group.SetBlocksRaycasts(false);
    EXPECT_EQ(RaycastUi(UiScene::kCenter), &back.gameObject());
    // With the group gone, its blocking flag must stop counting; likewise for the image below.
    scene.runtime.DestroyImmediate(&group);
    EXPECT_EQ(RaycastUi(UiScene::kCenter), &front.gameObject());

    scene.runtime.DestroyImmediate(&image);
    EXPECT_EQ(RaycastUi(UiScene::kCenter), &back.gameObject());
}

}  // namespace ui_raycast_test
}  // namespace engine
