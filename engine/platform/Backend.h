#pragma once

#include <glm/vec2.hpp>

#include "engine/platform/Screen.h"

namespace engine {

class AudioDevice;
class HapticsDevice;
class Input;

// What happened to the application since the last poll.
struct AppEvents {
    bool quit = false;     // the window was closed or the system asked the app to end
    bool suspend = false;  // the app went to the background: flush what must survive
    bool resume = false;   // the app came back to the foreground
};

// The machine the game runs on: events and input, the frame clock, presenting a frame, the
// screen, the audio device and haptics. The SDL front end and the headless backend implement it.
//
// One backend is current at a time; Screen, Haptics and AudioSystem go through it. A backend that
// is destroyed while current stops being current.
class Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend();

    // Makes `backend` (or none) current and returns the previous one. Sounds playing on the
    // previous backend's audio device are forgotten (their sources stop).
    static Backend* SetCurrent(Backend* backend);
    static Backend* Current();

    // Feeds this frame's pointer and key events into input and reports the app events.
    virtual AppEvents PollEvents(Input& input) = 0;
    // Seconds the coming frame should advance the game by.
    virtual float FrameDelta() = 0;
    // Shows the frame just rendered.
    virtual void Present() = 0;

    // Screen size in pixels (portrait: x < y) and its safe area.
    virtual glm::ivec2 screenSize() const = 0;
    virtual ScreenRect safeArea() const = 0;

    virtual AudioDevice& audio() = 0;
    virtual HapticsDevice& haptics() = 0;
};

}  // namespace engine
