#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

#include "engine/platform/Backend.h"
#include "engine/platform/Input.h"

namespace app {

// What a batch of window-system events asked of the game and of the window.
struct SdlEventOutcome {
    engine::AppEvents app;
    bool toggleFullscreen = false;
};

// Turns SDL events into the game's input and app events. The mouse (left button) and touch are
// one finger: whichever presses first owns the pointer until it lifts; mouse events that SDL
// makes up from touches are ignored so that a tap is not seen twice. Suspend and resume are
// reported on the change only (a minimise also loses focus).
class SdlEventMapper {
public:
    // `window` is the window's size in the coordinates SDL reports pointer positions in;
    // `logical` is the game's screen.
    void Handle(const SDL_Event& event, glm::ivec2 window, glm::ivec2 logical, engine::Input& input,
                SdlEventOutcome& outcome);

    bool suspended() const { return suspended_; }
    bool pointerHeld() const { return owner_ != Owner::kNone; }

private:
    enum class Owner { kNone, kMouse, kFinger };

    void HandleWindowEvent(const SDL_WindowEvent& event, engine::Input& input,
                           SdlEventOutcome& outcome);
    void Suspend(engine::Input& input, SdlEventOutcome& outcome);
    void Resume(SdlEventOutcome& outcome);

    Owner owner_ = Owner::kNone;
    SDL_FingerID finger_ = 0;
    glm::vec2 lastPosition_{0.f};
    bool suspended_ = false;
};

// The game key for an SDL scancode, if the game has one.
bool MapScancode(SDL_Scancode scancode, engine::Key& key);

}  // namespace app
