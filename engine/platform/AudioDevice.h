#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// How a voice plays; volume already includes mute.
struct VoiceParams {
    float volume = 1.f;  // 0..1
    float pitch = 1.f;   // playback rate; a device that cannot change it plays at 1
    bool loop = false;

    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

// Plays clips as voices. AudioSystem drives it from the main thread; the device decides how the
// sound is made (a mixer, or nothing at all).
class AudioDevice {
public:
    using Voice = std::uint32_t;
    static constexpr Voice kNoVoice = 0;

    virtual ~AudioDevice() = default;

    // Starts the clip from its beginning; kNoVoice when it cannot be played. The clip must
    // outlive the voice.
    virtual Voice Start(const AudioClip& clip, const VoiceParams& params) = 0;
    // Ends the voice; its id is dead afterwards. Unknown or dead ids are ignored by every call.
    virtual void Stop(Voice voice) = 0;
    virtual void SetPaused(Voice voice, bool paused) = 0;
    virtual void SetParams(Voice voice, const VoiceParams& params) = 0;

    // True from Start until the voice is stopped or, not looping, has played to its end.
    // A paused voice still counts as playing.
    virtual bool IsActive(Voice voice) const = 0;
    // Seconds into the clip; 0 for a dead voice.
    virtual double Position(Voice voice) const = 0;

    // Called once per frame with the frame's real time; a mixer that keeps its own clock may
    // only use it to notice voices that ended.
    virtual void Advance(double seconds) = 0;
};

}  // namespace engine
