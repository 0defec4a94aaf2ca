/*
 * Checks how SDL events turn into the game's input, first in SdlEventMapper alone and then through
 * a real SdlBackend. The mapper tests build events by hand and feed them in with a fixed window
 * and logical size, so that expected positions can be worked out exactly. The backend tests push
 * the same kind of events into SDL's queue and collect them with PollEvents. In both, presses and
 * releases build up in one engine::Input, and EndFrame has to separate one frame's events from the
 * next.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/sdl/SdlBackend.h"
#include "app/sdl/SdlEventMapper.h"

namespace app {
namespace sdl_events_test {

// The height decides the fit: 1080 / 1280 = 0.84375 makes 720 about 608 window pixels wide, and
// (1920 - 608) / 2 = 656 is left as a bar on each side. Logical y counts up from the bottom,
// window y down from the top.
constexpr glm::ivec2 kLogical{720, 1280};
// A landscape window, so that the letterbox is in play: the screen is 608x1080 at x 656.
constexpr glm::ivec2 kWindow{1920, 1080};

// Positions are in window pixels, bars included. The default which of 0 stands for an ordinary
// mouse, as opposed to SDL_TOUCH_MOUSEID.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, so 0.5 across
// the 1920 wide window is pixel 960.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// Only the scancode is filled in and the keycode stays zero, so these tests hold as long as keys
// are mapped by scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.repeat = repeat;
    return event;
}

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    return event;
}

class SdlEventMapperTest : public ::testing::Test {
protected:
    // Each call starts with an empty outcome, so its flags come from this one event, while the
    // mapper and the input carry their state over from earlier calls.
    SdlEventOutcome Feed(const SDL_Event& event) {
        SdlEventOutcome outcome;
        mapper.Handle(event, kWindow, kLogical, input, outcome);
        return outcome;
    }

    SdlEventMapper mapper;
    engine::Input input;
};

TEST_F(SdlEventMapperTest, LeftMouseDragIsTheFingerInLogicalPixels) {
    // (960 - 656) / 608 * 720 = 360 and half the height is 640, so the window's centre is the
    // centre of the logical screen.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540));
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_EQ(input.mousePosition(), glm::vec2(360.f, 640.f));
    // Closes the frame of the press, so that the motion is seen as a move in a later frame.
    input.EndFrame();
    // The top-left corner of the picture, just right of the bar, is x 0 and, with y counted
    // upwards, 1280.
    Feed(MouseMotion(656, 0));
    EXPECT_TRUE(input.GetMouseButton());
    EXPECT_EQ(input.mousePosition(), glm::vec2(0.f, 1280.f));
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::kMoved);
    Feed(MouseButton(SDL_MOUSEBUTTONUP, 960, 1080));
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.mousePosition(), glm::vec2(360.f, 0.f));
    EXPECT_FALSE(mapper.pointerHeld());
}

TEST_F(SdlEventMapperTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
    // SDL can make mouse events out of touches and marks them with SDL_TOUCH_MOUSEID. The finger
    // events already cover those touches, so taking both would handle one touch twice.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540, 0, SDL_BUTTON_RIGHT));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_FALSE(mapper.pointerHeld());
}

TEST_F(SdlEventMapperTest, FirstFingerOwnsThePointerUntilItLifts) {
    Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_EQ(input.mousePosition(), glm::vec2(360.f, 640.f));
    // A second finger and the mouse do not take it over.
    Feed(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    // The pointer stays with finger 7, so neither this motion nor the mouse press below may shift
    // the position from the centre.
    Feed(Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f));
    Feed(MouseMotion(0, 0));
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
    EXPECT_EQ(input.mousePosition(), glm::vec2(360.f, 640.f));
    Feed(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    EXPECT_TRUE(input.GetMouseButton());
    // The lift carries its own position, which is still applied: y 1 is the bottom of the window
    // and so logical 0.
    Feed(Finger(SDL_FINGERUP, 7, 0.5f, 1.f));
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.mousePosition(), glm::vec2(360.f, 0.f));
}

TEST_F(SdlEventMapperTest, KeysMapAndRepeatsAreDropped) {
    struct Case {
        SDL_Scancode scancode;
        engine::Key key;
    };
    for (const Case& c : {Case{SDL_SCANCODE_ESCAPE, engine::Key::kEscape},
                          Case{SDL_SCANCODE_AC_BACK, engine::Key::kBack},
                          Case{SDL_SCANCODE_SPACE, engine::Key::kSpace},
                          Case{SDL_SCANCODE_RETURN, engine::Key::kReturn},
                          Case{SDL_SCANCODE_F12, engine::Key::kF12}}) {
        Feed(KeyEvent(SDL_KEYDOWN, c.scancode));
        EXPECT_TRUE(input.GetKeyDown(c.key)) << static_cast<int>(c.scancode);
        input.EndFrame();
        Feed(KeyEvent(SDL_KEYUP, c.scancode));
        EXPECT_TRUE(input.GetKeyUp(c.key));
        input.EndFrame();
        // The key is up by now, so a repeat wrongly taken for a press would show as held.
        Feed(KeyEvent(SDL_KEYDOWN, c.scancode, 1));
        EXPECT_FALSE(input.GetKey(c.key));
    }
    engine::Key key{};
    // A key the game has no use for is reported by the return value.
    EXPECT_FALSE(MapScancode(SDL_SCANCODE_A, key));
}

// The request is a flag in the outcome, raised by the first key-down alone; a held key's repeats
// and its release must not switch the mode back.
TEST_F(SdlEventMapperTest, F11AsksForFullscreenOncePerPress) {
    EXPECT_TRUE(Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)).toggleFullscreen);
    EXPECT_FALSE(Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11, 1)).toggleFullscreen);
    EXPECT_FALSE(Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F11)).toggleFullscreen);
}

TEST_F(SdlEventMapperTest, QuitSuspendAndResume) {
    EXPECT_TRUE(Feed(SDL_Event{.type = SDL_QUIT}).app.quit);
    EXPECT_TRUE(Feed(WindowEvent(SDL_WINDOWEVENT_CLOSE)).app.quit);

    // Holding the finger when the app goes away: it is lifted.
    Feed(MouseButton(SDL_MOUSEBUTTONDOWN, 960, 540));
    // One outcome takes both events, as when losing focus and being minimized arrive together, and
    // ends up with a single suspend and no resume.
    SdlEventOutcome outcome;
    mapper.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), kWindow, kLogical, input, outcome);
    mapper.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), kWindow, kLogical, input, outcome);
    EXPECT_TRUE(outcome.app.suspend);
    EXPECT_FALSE(outcome.app.resume);
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_FALSE(Feed(SDL_Event{.type = SDL_APP_WILLENTERBACKGROUND}).app.suspend);  // already

    // The first sign of return resumes, and the focus event after it adds nothing. The pair below
    // shows that a later suspend and resume work again.
    EXPECT_TRUE(Feed(WindowEvent(SDL_WINDOWEVENT_RESTORED)).app.resume);
    EXPECT_FALSE(Feed(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)).app.resume);
    EXPECT_TRUE(Feed(SDL_Event{.type = SDL_APP_DIDENTERBACKGROUND}).app.suspend);
    EXPECT_TRUE(Feed(SDL_Event{.type = SDL_APP_DIDENTERFOREGROUND}).app.resume);
}

// The whole backend on SDL's offscreen video driver: events pushed into SDL's queue come out
// of PollEvents as the game's input.
class SdlBackendTest : public ::testing::Test {
protected:
    // The drivers are chosen before Create because SDL reads these variables when it starts up.
    // Skipping here also keeps the test body from running with a null backend.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = SdlBackend::Create({}, &error);
        if (!backend) {
            GTEST_SKIP() << "no offscreen window on this machine: " << error;
        }
    }

    // The event is taken by value because it is stamped before the push. SDL_PushEvent returns 1
    // only when the event was queued; 0 means a filter dropped it and a negative number is an
    // error.
    static void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    std::unique_ptr<SdlBackend> backend;
    engine::Input input;
};

TEST_F(SdlBackendTest, LogicalScreenFillsTheDefaultWindow) {
    EXPECT_EQ(backend->screenSize(), glm::ivec2(720, 1280));
    EXPECT_EQ(backend->safeArea(), (engine::ScreenRect{0.f, 0.f, 720.f, 1280.f}));
    const glm::ivec2 window = backend->windowSize();
    ASSERT_GT(window.x, 0);
    // The expected viewport is computed from the size the window really got, which need not be
    // 720x1280.
    EXPECT_EQ(backend->viewport(), FitLetterbox(window, {720, 1280}));
    EXPECT_GT(backend->FrameDelta(), 0.f);
    backend->Present();
}

TEST_F(SdlBackendTest, PushedEventsBecomeInputAndAppEvents) {
    backend->PollEvents(input);  // whatever the window's creation queued
    const glm::ivec2 window = backend->windowSize();
    // Halving the window size and fitting the picture can both round, hence the tolerance of 2 on
    // the position below.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, window.x / 2, window.y / 2));
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    engine::AppEvents events = backend->PollEvents(input);
    EXPECT_FALSE(events.quit);
    EXPECT_TRUE(input.GetMouseButtonDown());
    EXPECT_NEAR(input.mousePosition().x, 360.f, 2.f);
    EXPECT_NEAR(input.mousePosition().y, 640.f, 2.f);
    EXPECT_TRUE(input.GetKeyDown(engine::Key::kEscape));
    input.EndFrame();

    // The bottom-left corner of the window is the logical origin. The release and the quit are
    // queued together, and one poll has to deliver both.
    Push(MouseMotion(0, window.y));
    Push(MouseButton(SDL_MOUSEBUTTONUP, 0, window.y));
    Push(SDL_Event{.type = SDL_QUIT});
    events = backend->PollEvents(input);
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.mousePosition(), glm::vec2(0.f, 0.f));
    EXPECT_TRUE(events.quit);
}

TEST_F(SdlBackendTest, F11TogglesFullscreen) {
    backend->PollEvents(input);
    const bool before = backend->isFullscreen();
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11));
    backend->PollEvents(input);
    // The backend acts on F11 itself, yet the key still reaches the game's input.
    EXPECT_TRUE(input.GetKeyDown(engine::Key::kF11));
    EXPECT_NE(backend->isFullscreen(), before);
    // Toggling directly must undo what the key did, whichever mode the window started in.
    backend->ToggleFullscreen();
    EXPECT_EQ(backend->isFullscreen(), before);
}

TEST_F(SdlBackendTest, IsCurrentUntilDestroyed) {
    engine::Backend::SetCurrent(backend.get());
    EXPECT_EQ(engine::Screen::width(), 720);
    // Current was set from a plain pointer that owns nothing, so the backend has to withdraw
    // itself when destroyed, or later calls would go through a dangling pointer.
    backend.reset();
    EXPECT_EQ(engine::Backend::Current(), nullptr);
}

}  // namespace sdl_events_test
}  // namespace app
