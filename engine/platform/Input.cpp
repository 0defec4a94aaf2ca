/*
 * Turns raw events into held states and one-frame edges. Events set the edges, readers see them
 * for the rest of the frame, and EndFrame clears them while held states carry over.
 */
#include "engine/platform/Input.h"

namespace engine {

void Input::PointerDown(glm::vec2 position) {
    position_ = position;
    // Restarting the delta here keeps the jump from the last release point out of the new touch.
    frameStartPosition_ = position;
    pointerPressed_ = true;
    pointerHeld_ = true;
}

void Input::PointerMove(glm::vec2 position) {
    position_ = position;
}

void Input::PointerUp(glm::vec2 position) {
    position_ = position;
    if (pointerHeld_) {
        pointerReleased_ = true;
    }
    pointerHeld_ = false;
}

void Input::KeyDown(Key key) {
    KeyState& state = keys_[Index(key)];
    // Key repeat can send further downs while the key is held; these raise no new edge.
    if (!state.held) {
        state.pressed = true;
    }
    state.held = true;
}

void Input::KeyUp(Key key) {
    KeyState& state = keys_[Index(key)];
    if (state.held) {
        state.released = true;
    }
    state.held = false;
}

Touch Input::GetTouch(int index) const {
    Touch touch;
    if (index != 0 || touchCount() == 0) {
        return touch;
    }
    touch.position = position_;
    touch.deltaPosition = position_ - frameStartPosition_;
    // Checked first, so a press and release within one frame report kBegan.
    if (pointerPressed_) {
        touch.phase = TouchPhase::kBegan;
    } else if (pointerReleased_) {
        touch.phase = TouchPhase::kEnded;
    } else {
        touch.phase =
            touch.deltaPosition == glm::vec2(0.f) ? TouchPhase::kStationary : TouchPhase::kMoved;
    }
    return touch;
}

void Input::EndFrame() {
    pointerPressed_ = false;
    pointerReleased_ = false;
    frameStartPosition_ = position_;
    for (KeyState& key : keys_) {
        key.pressed = false;
        key.released = false;
    }
}

}  // namespace engine
