#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Ref.h"
#include "game/core/SoundInfo.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game::Framework {

// One playing sound: drives the audio source on its own object and reports when it has
// stopped, so that its owner can take it back for reuse.
class SoundObject final : public engine::Component {
public:
    using StopListener = engine::InplaceFunction<void(SoundObject&), 32>;

    // Takes the audio source of the object (logged when there is none) and keeps it from
    // starting by itself.
    void Awake() override;

    // Starts playing si2 (or only holds it paused while the sound option is off, except for
    // the background music).
    void OnEnabled(const SoundInfo& si2);
    // Stops the sound once its source has ended (unless it is paused).
    void OnUpdate();

    void SetVolume(float val);
    void SetLoop(bool loop);
    void SetAudioClip(const engine::AudioClip* audioClip);
    // The source's volume; 0 without a source.
    float GetVolume() const;

    void Play();
    void Pause();
    void UnPause();
    // From the start of the clip, when there is one.
    void Replay();
    // Switches the object off and tells the stop listeners once (then forgets them); with
    // destroy the object is destroyed too.
    void Stop(bool destroy);

    // Called once at the next Stop.
    void AddStopListener(StopListener listener);

    const SoundInfo& soundInfo() const { return soundInfo_; }
    bool isPause() const { return isPause_; }

private:
    SoundInfo soundInfo_;
    std::vector<StopListener> onStopEvent;
    engine::Ref<engine::AudioSource> m_AudioSource;
    bool isPause_ = false;
};

}  // namespace game::Framework
