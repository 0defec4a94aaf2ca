/*
 * Drives pointer input through a whole UI scene and checks which object gets the press, click or
 * drag. A fixture puts two counted buttons on the root and keeps their screen centres, so each
 * test only feeds positions and compares counters or logs. Clicks are covered first, with covered,
 * disabled, labelled and destroyed buttons, then drags and how they compete with clicks, then
 * hovering. Input queued directly on the runtime has no effect until a frame runs, which the
 * single-frame tests rely on.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace event_system_test {

using test::UiScene;

// Takes drags only, logging them with their frame deltas.
class DragRecorder : public Component, public IDragHandler {
public:
    void OnBeginDrag(const PointerEventData& e) override { Log("begin", e.delta); }
    void OnDrag(const PointerEventData& e) override { Log("drag", e.delta); }
    // The end entry holds the pointer position, while the other two hold the movement of the
    // frame.
    void OnEndDrag(const PointerEventData& e) override { Log("end", e.position); }

    std::vector<std::string> log;

private:
    void Log(const char* what, glm::vec2 v) {
        // The cast cuts off fractions, so the tests move by whole pixels to get exact strings.
        log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(v.x)) + "," +
                      std::to_string(static_cast<int>(v.y)));
    }
};

class EventSystemTest : public testing::Test {
protected:
    // Hands back the same button so that a reference member can be created and wired in one
    // expression. The listener keeps a reference to the counter, not a copy.
    Button& Counted(Button& button, int& clicks) {
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    // Members are initialised in the order they are declared: the buttons need the scene, and the
    // centres need the buttons.
    UiScene scene;
    int okClicks = 0;
    int otherClicks = 0;
    Button& ok = Counted(scene.AddButton("ok", scene.root(), {200, 100}), okClicks);
    Button& other =
        Counted(scene.AddButton("other", scene.root(), {200, 100}, {0, 300}), otherClicks);
    const glm::vec2 okCenter = *ScreenCenterOf(ok.gameObject());
    const glm::vec2 otherCenter = *ScreenCenterOf(other.gameObject());
    const glm::vec2 empty{50.f, 50.f};
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    // The button is 200 wide, so 150 to the side of its centre is off it, while the 20 used in the
    // slide-back row is still on it.
    const glm::vec2 outside = okCenter + glm::vec2(150, 0);
    const struct {
        const char* name;
        std::vector<glm::vec2> path;  // press, moves..., release
        int ok, other;
    } cases[] = {
        {"tap", {okCenter, okCenter}, 1, 0},
        {"release outside", {okCenter, outside}, 0, 0},
        {"press outside", {outside, okCenter}, 0, 0},
        {"slide off and back", {okCenter, outside, okCenter + glm::vec2(20, 0)}, 1, 0},
        {"press one, release another", {okCenter, otherCenter}, 0, 0},
        {"press on nothing", {empty, empty}, 0, 0},
    };
    for (const auto& c : cases) {
        // All rows share one scene, so the counters must start from zero each time.
        okClicks = otherClicks = 0;
        scene.Down(c.path.front());
        // Only the points between the first and last are moves. A path of two points has none, so
        // its release arrives straight at the new place.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            scene.MoveTo(c.path[i]);
        }
        scene.Up(c.path.back());
        EXPECT_EQ(okClicks, c.ok) << c.name;
        EXPECT_EQ(otherClicks, c.other) << c.name;
    }
}

TEST_F(EventSystemTest, PressAndReleaseWithinOneFrameClicks) {
    scene.runtime.input().PointerDown(okCenter);
    scene.runtime.input().PointerUp(okCenter);
    // Both events wait in the input until this frame, which must handle the press before the
    // release to count a click.
    scene.Step();
    EXPECT_EQ(okClicks, 1);
    EXPECT_FALSE(scene.events.isPressed());
}

TEST_F(EventSystemTest, ReleaseAndNewPressWithinOneFrameAreBothSeen) {
    // A quick double tap: Input keeps one position per frame, so both land on the same spot.
    scene.Down(okCenter);
    scene.runtime.input().PointerUp(okCenter);
    scene.runtime.input().PointerDown(okCenter);
    scene.Step();
    // The release ends the first press and counts one click; the new press is then held until the
    // next release makes it two.
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(scene.events.isPressed());
    scene.Up(okCenter);
    EXPECT_EQ(okClicks, 2);
}

TEST_F(EventSystemTest, NonInteractableButtonEatsTheClick) {
    // A button covering "ok"; whatever stops it must not let the click fall through.
    Button& cover = scene.AddButton("cover", scene.root(), {300, 300});
    int coverClicks = 0;
    cover.onClick.AddListener([&] { ++coverClicks; });

    // The button is blocked in two ways, first by its own flag and then by a group. The flag is
    // set back in between so that the second tap tests the group alone.
    cover.SetInteractable(false);
    scene.Tap(okCenter);
    EXPECT_EQ(cover.state(), SelectionState::kDisabled);

    cover.SetInteractable(true);
    cover.gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    scene.Tap(okCenter);
    EXPECT_FALSE(cover.IsInteractable());

    EXPECT_EQ(coverClicks, 0);
    EXPECT_EQ(okClicks, 0);
}

TEST_F(EventSystemTest, PressedStateAndTintFollowTheFinger) {
    Image& image = *ok.gameObject().GetComponent<Image>();
    scene.Down(okCenter);
    EXPECT_EQ(ok.state(), SelectionState::kPressed);
    EXPECT_EQ(image.stateTint(), ok.colors().pressed);
    scene.Up(okCenter);
    EXPECT_EQ(ok.state(), SelectionState::kNormal);
    EXPECT_EQ(image.stateTint(), ok.colors().normal);

    ok.gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
    scene.Step();  // groups are read again every frame
    EXPECT_EQ(image.stateTint(), ok.colors().disabled);
}

TEST_F(EventSystemTest, ClickOnALabelReachesItsButton) {
    // The label lies over the middle of the button and is its child, so the tap lands on the text
    // and has to be passed up to the parent that handles clicks.
    Text& label = *scene.Add("label", &ok.transform(), {180, 80}).gameObject().AddComponent<Text>();
    label.SetText("开始");
    scene.Tap(okCenter);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(EventSystemTest, ClicksWhileGameTimeIsStopped) {
    Time::SetTimeScale(0.f);
    scene.Tap(okCenter);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(EventSystemTest, ListenerMayDestroyTheButton) {
    int after = 0;
    // This listener runs second of three and destroys the button that is calling it. The third
    // must still run, so the call cannot depend on the button staying alive. The second tap finds
    // no button and adds nothing.
    ok.onClick.AddListener([&] { scene.runtime.DestroyImmediate(&ok.gameObject()); });
    ok.onClick.AddListener([&] { ++after; });
    scene.Tap(okCenter);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(after, 1);
    scene.Tap(okCenter);
    EXPECT_EQ(okClicks, 1);
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndReportsFrameDeltas) {
    auto& area = *scene.AddImage("area", scene.root(), {700, 400}, {0, -400})
                      .gameObject()
                      .AddComponent<DragRecorder>();
    const glm::vec2 start{100, 300};
    scene.Down(start);
    scene.MoveTo(start + glm::vec2(5, 0));   // under the 10 px threshold
    scene.MoveTo(start + glm::vec2(20, 0));  // starts the drag
    scene.MoveTo(start + glm::vec2(20, 30));
    scene.Step();  // no movement, no drag event
    scene.MoveTo(start + glm::vec2(-10, 30));
    scene.Up(start + glm::vec2(-10, 30));
    // The move of 5 px leaves no entry and is not added in later: the drag begins at 20 px from
    // the press but reports 20 - 5 = 15, the movement of that frame. Begin and the first drag come
    // in the same frame with the same delta. The last move goes from +20 to -10, hence -30, and
    // the end is logged at 100 - 10, 300 + 30.
    EXPECT_EQ(area.log, (std::vector<std::string>{"begin 15,0", "drag 15,0", "drag 0,30",
                                                  "drag -30,0", "end 90,330"}));
}

TEST_F(EventSystemTest, DragHandledAboveTheButtonCancelsItsClick) {
    auto& area =
        *scene.AddImage("area", scene.root(), {700, 700}).gameObject().AddComponent<DragRecorder>();
    // Makes the drag handler a parent of the button, so one press can become either a click on the
    // button or a drag on the area.
    RequireRectTransform(ok.gameObject()).SetParent(&area.transform());
    scene.Down(okCenter);
    // 30 px is past the threshold, so the drag takes the press over. Coming back to the centre
    // before the release does not bring the click back.
    scene.MoveTo(okCenter + glm::vec2(30, 0));
    EXPECT_EQ(ok.state(), SelectionState::kNormal);  // the press went to the drag
    scene.Up(okCenter);
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(area.log.size(), 4u);  // begin, drag, drag back, end
}

TEST_F(EventSystemTest, ButtonWithoutDragHandlerStillClicksAfterMoving) {
    scene.Down(okCenter);
    // 60 px is well past the drag threshold but still within the button's half width of 100. With
    // nothing above it taking drags, the press stays with the button.
    scene.MoveTo(okCenter + glm::vec2(60, 0));
    scene.Up(okCenter + glm::vec2(60, 0));
    EXPECT_EQ(okClicks, 1);
}

TEST_F(EventSystemTest, KnowsWhetherThePointerIsOverUi) {
    scene.MoveTo(okCenter);
    EXPECT_TRUE(scene.events.IsPointerOverUI());
    EXPECT_EQ(scene.events.hovered(), &ok.gameObject());
    scene.MoveTo(empty);
    EXPECT_FALSE(scene.events.IsPointerOverUI());
    scene.MoveTo(okCenter);
    // The pointer does not move after this; the next frame alone must notice that the object under
    // it is gone.
    ok.gameObject().SetActive(false);
    scene.Step();
    EXPECT_FALSE(scene.events.IsPointerOverUI());
}

TEST_F(EventSystemTest, SecondTickInAFrameIsIgnored) {
    scene.runtime.input().PointerDown(okCenter);
    scene.runtime.input().PointerUp(okCenter);
    // This frame already ticks the event system, so the direct call below is a second tick under
    // the same frame count.
    scene.runtime.Frame(1.f / 60.f);
    EXPECT_EQ(okClicks, 1);
    // The same tap fed again within that frame's count is not seen a second time.
    scene.runtime.input().PointerDown(okCenter);
    scene.runtime.input().PointerUp(okCenter);
    scene.events.Tick();
    EXPECT_EQ(okClicks, 1);
}

}  // namespace event_system_test
}  // namespace engine
