/*
 * Turns a component's settings into a device voice and holds the handle to it. A source joins the
 * audio system's list once the device has accepted its clip, and leaves it through Forget, which
 * Stop ends with. In between, the system's tick compares the clip and settings with those recorded
 * in Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::~AudioSource() {
    AudioSystem::Untrack(*this);
}

VoiceParams AudioSource::WantedParams() const {
    VoiceParams params;
    // NaN passes through clamp unchanged because comparisons with it are false, so it is caught
    // first: volume becomes silence and pitch normal speed.
    params.volume = mute || std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    params.pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, kMinPitch, kMaxPitch);
    params.loop = loop;
    return params;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        spdlog::warn("audio source on '{}' cannot play while disabled", gameObject().name());
        return;
    }
    if (!clip) {
        spdlog::warn("audio source on '{}' has no clip to play", gameObject().name());
        return;
    }
    // The old voice must end before voice_ is overwritten, or its handle would be lost. The
    // refusals above come earlier, so they leave a current voice as it was.
    Stop();
    AudioDevice& device = AudioSystem::device();
    const VoiceParams params = WantedParams();
    voice_ = device.Start(*clip, params);
    if (voice_ == AudioDevice::kNoVoice) {
        spdlog::error("audio source on '{}': the device cannot play '{}'", gameObject().name(),
                      clip->name());
        return;
    }
    playingClip_ = clip;
    sentParams_ = params;
    AudioSystem::Track(*this);
}

void AudioSource::Pause() {
    if (voice_ != AudioDevice::kNoVoice && !paused_) {
        AudioSystem::device().SetPaused(voice_, true);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (voice_ != AudioDevice::kNoVoice && paused_) {
        AudioSystem::device().SetPaused(voice_, false);
        paused_ = false;
    }
}

void AudioSource::Stop() {
    if (voice_ != AudioDevice::kNoVoice) {
        AudioSystem::device().Stop(voice_);
    }
    Forget();
}

// Clears the state without stopping anything on the device, so it also suits voices that have
// ended or whose device may be gone.
void AudioSource::Forget() {
    voice_ = AudioDevice::kNoVoice;
    playingClip_ = nullptr;
    paused_ = false;
    AudioSystem::Untrack(*this);
}

bool AudioSource::isPlaying() const {
    return voice_ != AudioDevice::kNoVoice && !paused_ && AudioSystem::device().IsActive(voice_);
}

double AudioSource::time() const {
    return voice_ != AudioDevice::kNoVoice ? AudioSystem::device().Position(voice_) : 0.0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
