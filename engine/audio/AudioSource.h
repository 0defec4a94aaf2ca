#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/platform/AudioDevice.h"

namespace engine {

class AudioClip;

// Plays one clip at a time through the audio device. The settings are plain fields (templates
// set them); changes reach a playing voice at the next AudioSystem::Tick. Disabling the source
// or its object stops it.
class AudioSource final : public Component {
public:
    ~AudioSource() override;

    const AudioClip* clip = nullptr;  // must outlive its playback; assigning another one stops it
    float volume = 1.f;               // 0..1
    float pitch = 1.f;                // playback rate, kMinPitch..kMaxPitch
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // play the clip whenever the source becomes enabled

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 3.f;

    // Starts the clip from its beginning (restarting it when already playing).
    void Play();
    void Pause();
    void UnPause();
    void Stop();

    // Sounding now: started, not paused, and not yet at the end of a non-looping clip.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip; 0 when stopped.
    double time() const;
    // The device voice playing the clip, or kNoVoice.
    AudioDevice::Voice voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    VoiceParams WantedParams() const;
    void Forget();

    AudioDevice::Voice voice_ = AudioDevice::kNoVoice;
    const AudioClip* playingClip_ = nullptr;
    VoiceParams sentParams_;
    bool paused_ = false;
    std::int32_t trackIndex_ = -1;  // position in the audio system's list of sources with a voice
};

}  // namespace engine
