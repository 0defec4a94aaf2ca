#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/platform/Backend.h"
#include "engine/platform/Input.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/SilentAudioDevice.h"

namespace engine {

// A backend with no display and no sound: fixed 1/60 s frames, a screen of a chosen size, a
// silent audio device that keeps time, and haptics that are only recorded. Input and app events
// queued on it are delivered at the next PollEvents, as a real backend delivers the OS's.
class HeadlessBackend final : public Backend {
public:
    static constexpr float kFrameDelta = 1.f / 60.f;

    explicit HeadlessBackend(glm::ivec2 screenSize = {Screen::kDefaultWidth,
                                                      Screen::kDefaultHeight});

    AppEvents PollEvents(Input& input) override;
    float FrameDelta() override { return kFrameDelta; }
    void Present() override { ++presentedFrames_; }
    glm::ivec2 screenSize() const override { return screenSize_; }
    ScreenRect safeArea() const override { return safeArea_; }
    AudioDevice& audio() override { return audio_; }
    HapticsDevice& haptics() override { return haptics_; }

    // Both dimensions must be positive; the safe area becomes the whole screen.
    void SetScreenSize(glm::ivec2 size);
    // Must lie within the screen; an area that does not is refused (logged).
    void SetSafeArea(const ScreenRect& area);

    void QueuePointerDown(glm::vec2 position);
    void QueuePointerMove(glm::vec2 position);
    void QueuePointerUp(glm::vec2 position);
    void QueueKeyDown(Key key);
    void QueueKeyUp(Key key);
    void RequestQuit() { pendingEvents_.quit = true; }
    void Suspend() { pendingEvents_.suspend = true; }
    void Resume() { pendingEvents_.resume = true; }

    SilentAudioDevice& silentAudio() { return audio_; }
    RecordingHaptics& recordedHaptics() { return haptics_; }
    int presentedFrames() const { return presentedFrames_; }

private:
    struct InputEvent {
        enum class Kind { kPointerDown, kPointerMove, kPointerUp, kKeyDown, kKeyUp };
        Kind kind;
        glm::vec2 position{0.f};
        Key key = Key::kEscape;
    };

    glm::ivec2 screenSize_;
    ScreenRect safeArea_;
    std::vector<InputEvent> pendingInput_;
    AppEvents pendingEvents_;
    SilentAudioDevice audio_;
    RecordingHaptics haptics_;
    int presentedFrames_ = 0;
};

}  // namespace engine
