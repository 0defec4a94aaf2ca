/*
 * Simulates playback by moving a position in each active slot. Start takes the first free slot or
 * adds one and returns an id built from slot and generation; calls that take an id resolve it
 * through Find, which turns away voices that have ended. Advance moves time on and frees the slots
 * of voices that finish, so callers learn of an end through IsActive.
 */
#include "engine/platform/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// A voice counts as finished this close to its end, so that sums of frame times (which are not
// exact in binary) end a clip on the frame where its length has passed.
constexpr double kEndTolerance = 1e-6;
// A voice id is the slot's generation in the high half and its index + 1 in the low half.
constexpr unsigned kIndexBits = 16;
constexpr AudioDevice::Voice kHalfMask = (1u << kIndexBits) - 1u;
constexpr std::size_t kMaxVoices = kHalfMask;
}  // namespace

AudioDevice::Voice SilentAudioDevice::MakeVoice(std::size_t index, std::uint32_t generation) {
    // The + 1 keeps an id from equalling kNoVoice. Slot 0 in generation 1 gives 65537, and reused
    // in generation 2 gives 131073.
    return (generation << kIndexBits) | static_cast<Voice>(index + 1);
}

SilentAudioDevice::Slot* SilentAudioDevice::Find(Voice voice) {
    return const_cast<Slot*>(std::as_const(*this).Find(voice));
}

const SilentAudioDevice::Slot* SilentAudioDevice::Find(Voice voice) const {
    const Voice index = voice & kHalfMask;
    if (index == 0 || index > slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[index - 1];
    // A reused slot is active again under a new generation, so the previous voice's id no longer
    // matches.
    return slot.active && slot.generation == voice >> kIndexBits ? &slot : nullptr;
}

AudioDevice::Voice SilentAudioDevice::Start(const AudioClip& clip, const VoiceParams& params) {
    auto it = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.active; });
    if (it == slots_.end()) {
        if (slots_.size() >= kMaxVoices) {
            return kNoVoice;
        }
        // Growing may move the slots, so pointers from Find or ParamsOf must not be held across
        // Start.
        it = slots_.insert(slots_.end(), Slot{});
    }
    Slot& slot = *it;
    slot.clip = &clip;
    slot.params = params;
    slot.position = 0.0;
    slot.length = clip.duration();
    slot.active = true;
    slot.paused = false;
    slot.generation = (slot.generation + 1u) & kHalfMask;
    return MakeVoice(static_cast<std::size_t>(it - slots_.begin()), slot.generation);
}

void SilentAudioDevice::Stop(Voice voice) {
    if (Slot* slot = Find(voice)) {
        slot->active = false;
        slot->clip = nullptr;
    }
}

void SilentAudioDevice::SetPaused(Voice voice, bool paused) {
    if (Slot* slot = Find(voice)) {
        slot->paused = paused;
    }
}

void SilentAudioDevice::SetParams(Voice voice, const VoiceParams& params) {
    if (Slot* slot = Find(voice)) {
        slot->params = params;
    }
}

double SilentAudioDevice::Position(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot ? slot->position : 0.0;
}

void SilentAudioDevice::Advance(double seconds) {
    // Written negated so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0.0)) {
        return;
    }
    for (Slot& slot : slots_) {
        if (!slot.active || slot.paused) {
            continue;
        }
        // A negative pitch counts as 0: the voice stands still instead of running backwards.
        slot.position += seconds * std::max(slot.params.pitch, 0.f);
        if (slot.position + kEndTolerance < slot.length) {
            continue;
        }
        // A looping clip of zero length takes the ending branch, since fmod by 0 would give NaN.
        if (slot.params.loop && slot.length > 0.0) {
            // Keeps the overshoot: position 1.25 in a clip of length 1 goes on from 0.25.
            slot.position = std::fmod(slot.position, slot.length);
            // A position within the tolerance but still short of the end passes fmod unchanged, so
            // it is moved to the start here.
            if (slot.length - slot.position <= kEndTolerance) {
                slot.position = 0.0;
            }
        } else {
            slot.active = false;
            slot.clip = nullptr;
            slot.position = 0.0;
        }
    }
}

int SilentAudioDevice::activeVoices() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.active; }));
}

const VoiceParams* SilentAudioDevice::ParamsOf(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot ? &slot->params : nullptr;
}

bool SilentAudioDevice::IsPaused(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot && slot->paused;
}

}  // namespace engine
