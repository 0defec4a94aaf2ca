/*
 * Sorts each SDL event into one of two places: key and pointer changes go straight to the Input,
 * while quit, suspend, resume and fullscreen requests are left as flags in the outcome for the
 * caller to act on. Handle is the entry point and passes window events to HandleWindowEvent; both
 * call Suspend or Resume when the app goes away or returns. Pointer ownership, the last position
 * and the suspended flag live on between events. PointerDown is sent only when nobody holds the
 * pointer and PointerUp only when somebody does, so presses never overlap.
 */
#include "app/sdl/SdlEventMapper.h"

#include "app/sdl/Letterbox.h"

namespace app {

// Leaves key untouched when it returns false, so read it only after a true result. Scancodes stand
// for physical keys, so the mapping does not change with the keyboard layout.
bool MapScancode(SDL_Scancode scancode, engine::Key& key) {
    using engine::Key;
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
            key = Key::kEscape;
            return true;
        case SDL_SCANCODE_AC_BACK:
            key = Key::kBack;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::kSpace;
            return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            key = Key::kReturn;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::kLeft;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::kRight;
            return true;
        case SDL_SCANCODE_F11:
            key = Key::kF11;
            return true;
        case SDL_SCANCODE_F12:
            key = Key::kF12;
            return true;
        default:
            return false;
    }
}

void SdlEventMapper::Handle(const SDL_Event& event, glm::ivec2 window, glm::ivec2 logical,
                            engine::Input& input, SdlEventOutcome& outcome) {
    const auto fromWindow = [&](float x, float y) {
        return WindowToLogical({x, y}, window, logical);
    };
    // SDL gives finger positions as fractions of the window, so they are scaled to window
    // coordinates first: x = 0.5 in a window 800 wide becomes 400. From there they take the same
    // path as the mouse.
    const auto fromFinger = [&](const SDL_TouchFingerEvent& finger) {
        return fromWindow(finger.x * static_cast<float>(window.x),
                          finger.y * static_cast<float>(window.y));
    };
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            outcome.app.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            Suspend(input, outcome);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Resume(outcome);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window, input, outcome);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            engine::Key key{};
            // Dropping repeats gives one KeyDown for each press, and keeps a held F11 from
            // flipping fullscreen over and over.
            if (event.key.repeat != 0 || !MapScancode(event.key.keysym.scancode, key)) {
                break;
            }
            if (event.type == SDL_KEYDOWN) {
                input.KeyDown(key);
                // The != acts as an exclusive or: F11 flips the flag and any other key leaves it
                // alone. Two F11 presses handled with the same outcome go false, true, false and
                // cancel out.
                outcome.toggleFullscreen = outcome.toggleFullscreen != (key == engine::Key::kF11);
            } else {
                input.KeyUp(key);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                owner_ == Owner::kNone) {
                owner_ = Owner::kMouse;
                lastPosition_ = fromWindow(static_cast<float>(event.button.x),
                                           static_cast<float>(event.button.y));
                input.PointerDown(lastPosition_);
            }
            break;
        case SDL_MOUSEMOTION:
            // Without a button held the mouse still moves the pointer (hover), unless a finger
            // owns it.
            if (event.motion.which != SDL_TOUCH_MOUSEID && owner_ != Owner::kFinger) {
                lastPosition_ = fromWindow(static_cast<float>(event.motion.x),
                                           static_cast<float>(event.motion.y));
                input.PointerMove(lastPosition_);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                owner_ == Owner::kMouse) {
                owner_ = Owner::kNone;
                lastPosition_ = fromWindow(static_cast<float>(event.button.x),
                                           static_cast<float>(event.button.y));
                input.PointerUp(lastPosition_);
            }
            break;
        case SDL_FINGERDOWN:
            if (owner_ == Owner::kNone) {
                owner_ = Owner::kFinger;
                finger_ = event.tfinger.fingerId;
                lastPosition_ = fromFinger(event.tfinger);
                input.PointerDown(lastPosition_);
            }
            break;
        case SDL_FINGERMOTION:
            // A second finger has another id, so neither its motion nor its release disturbs the
            // one that holds the pointer.
            if (owner_ == Owner::kFinger && event.tfinger.fingerId == finger_) {
                lastPosition_ = fromFinger(event.tfinger);
                input.PointerMove(lastPosition_);
            }
            break;
        case SDL_FINGERUP:
            if (owner_ == Owner::kFinger && event.tfinger.fingerId == finger_) {
                owner_ = Owner::kNone;
                lastPosition_ = fromFinger(event.tfinger);
                input.PointerUp(lastPosition_);
            }
            break;
        default:
            break;
    }
}

void SdlEventMapper::HandleWindowEvent(const SDL_WindowEvent& event, engine::Input& input,
                                       SdlEventOutcome& outcome) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            outcome.app.quit = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Suspend(input, outcome);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Resume(outcome);
            break;
        default:
            break;
    }
}

void SdlEventMapper::Suspend(engine::Input& input, SdlEventOutcome& outcome) {
    // The release may never arrive while the app is away; lift the finger so that the game does
    // not keep steering with it.
    if (owner_ != Owner::kNone) {
        // With the owner cleared, a release that does arrive later is ignored and no second
        // PointerUp is sent. No event position is at hand here, so the pointer lifts where it was
        // last seen.
        owner_ = Owner::kNone;
        input.PointerUp(lastPosition_);
    }
    // The lift above stays outside this check because Handle still takes presses while suspended.
    if (!suspended_) {
        suspended_ = true;
        outcome.app.suspend = true;
    }
}

// The first of several return events ends the suspension and the others change nothing. The
// outcome's suspend flag is not cleared, so an outcome shared by both changes reports both.
void SdlEventMapper::Resume(SdlEventOutcome& outcome) {
    if (suspended_) {
        suspended_ = false;
        outcome.app.resume = true;
    }
}

}  // namespace app
