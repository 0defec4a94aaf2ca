/*
 * Keeps an unordered list of the sources that hold a voice and steps them against the current
 * device. Each source stores its own slot in the list, which makes leaving it a constant-time
 * swap. A tick sends changed settings, advances the device, then releases the voices that ended.
 */
#include "engine/audio/AudioSystem.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Backend.h"
#include "engine/platform/SilentAudioDevice.h"

namespace engine {

namespace {

// Room for as many sources as the silent device has voices from the start.
std::vector<AudioSource*>& Sources() {
    static std::vector<AudioSource*> sources = [] {
        std::vector<AudioSource*> reserved;
        reserved.reserve(SilentAudioDevice::kInitialVoices);
        return reserved;
    }();
    return sources;
}

SilentAudioDevice& StandIn() {
    static SilentAudioDevice device;
    return device;
}

}  // namespace

AudioDevice& AudioSystem::device() {
    // Looked up on each call, so a change of backend takes effect at once.
    Backend* backend = Backend::Current();
    return backend ? backend->audio() : StandIn();
}

void AudioSystem::Track(AudioSource& source) {
    if (source.trackIndex_ >= 0) {
        return;
    }
    source.trackIndex_ = static_cast<std::int32_t>(Sources().size());
    Sources().push_back(&source);
}

void AudioSystem::Untrack(AudioSource& source) {
    const std::int32_t index = source.trackIndex_;
    if (index < 0) {
        return;
    }
    auto& sources = Sources();
    AudioSource* last = sources.back();
    // The last source fills the gap: removing slot 1 of 4 moves slot 3 there and sets its index to
    // 1. When the source is itself the last, this writes its own slot back, which is why its index
    // is reset to -1 only at the end.
    sources[static_cast<std::size_t>(index)] = last;
    last->trackIndex_ = index;
    sources.pop_back();
    source.trackIndex_ = -1;
}

void AudioSystem::Tick(double realSeconds) {
    AudioDevice& out = device();
    auto& sources = Sources();
    // Backwards, so that a source leaving the list (swapped with the last) is not skipped.
    for (std::size_t i = sources.size(); i-- > 0;) {
        AudioSource& source = *sources[i];
        if (source.clip != source.playingClip_) {
            source.Stop();
            continue;
        }
        const VoiceParams wanted = source.WantedParams();
        if (!(wanted == source.sentParams_)) {
            out.SetParams(source.voice_, wanted);
            source.sentParams_ = wanted;
        }
    }
    // Advancing after the first loop lets new settings reach the device before this step, and the
    // loop below sees voices that end within it.
    out.Advance(realSeconds);
    for (std::size_t i = sources.size(); i-- > 0;) {
        AudioSource& source = *sources[i];
        if (!out.IsActive(source.voice_)) {
            source.Forget();
        }
    }
}

void AudioSystem::ForgetVoices() {
    auto& sources = Sources();
    // Forget untracks the source, so the list shrinks on each pass and the loop ends.
    while (!sources.empty()) {
        sources.back()->Forget();
    }
    StandIn() = SilentAudioDevice();
}

int AudioSystem::trackedSources() {
    return static_cast<int>(Sources().size());
}

}  // namespace engine
