#include "app/sdl/SdlMixerAudioDevice.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/platform/SilentAudioDevice.h"

namespace app {

namespace {

// A voice id is the channel's generation in the high half and its index + 1 in the low half.
constexpr unsigned kIndexBits = 16;
constexpr engine::AudioDevice::Voice kHalfMask = (1u << kIndexBits) - 1u;
// The output's buffer, 11.6 ms: a sound starts within about that of its cue, and closing the
// output, which lets SDL's audio thread finish its buffer and then wait out two more, takes about
// 35 ms.
constexpr int kChunkFrames = 512;
// A conversion buffer larger than this is given back when its voice ends.
constexpr std::size_t kKeptBufferBytes = 1u << 20;

bool gOpen = false;

void Fail(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
}

int MixerVolumeOf(float volume) {
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open(std::string* error) {
    if (gOpen) {
        Fail(error, "the mixer output is already open");
        return nullptr;
    }
    const MixerLibrary* const mix = MixerLibrary::Load(error);
    if (mix == nullptr) {
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Fail(error, fmt::format("SDL audio: {}", SDL_GetError()));
        return nullptr;
    }
    // No changes allowed: SDL converts to what the hardware takes, and the clips (44.1 kHz mono)
    // then play without a conversion of their own.
    if (mix->openAudioDevice(kSampleRate, AUDIO_S16SYS, 1, kChunkFrames, nullptr, 0) != 0) {
        Fail(error, fmt::format("SDL_mixer: {}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer marks a paused channel with the tick count, so a pause at tick 0 (within the
    // first millisecond after SDL started) would not hold.
    if (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    mix->querySpec(&frequency, &format, &channels);
    gOpen = true;
    return std::unique_ptr<SdlMixerAudioDevice>(
        new SdlMixerAudioDevice(*mix, frequency, format, channels));
}

SdlMixerAudioDevice::SdlMixerAudioDevice(const MixerLibrary& mix, int frequency,
                                         SDL_AudioFormat format, int channels)
    : mix_(mix), frequency_(frequency), format_(format), outputChannels_(channels) {
    // The mixer reads a playing channel's chunk in place, so the slots never move.
    slots_.reserve(kMaxChannels);
    slots_.resize(static_cast<std::size_t>(mix_.allocateChannels(kInitialChannels)));
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    if (closing_.joinable()) {
        closing_.join();
    } else {
        mix_.haltChannel(-1);
        for (int channel = 0; channel < channels(); ++channel) {
            Release(channel);
        }
        mix_.closeAudio();
    }
    // Subsystems start and stop on the thread that made the device.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

void SdlMixerAudioDevice::BeginClose() {
    if (closing_.joinable()) {
        return;
    }
    mix_.haltChannel(-1);
    for (int channel = 0; channel < channels(); ++channel) {
        Release(channel);
    }
    // Nothing on this side calls the mixer from here on: every channel is released, and Start
    // refuses new voices.
    closing_ = std::thread([&mix = mix_] { mix.closeAudio(); });
}

engine::AudioDevice::Voice SdlMixerAudioDevice::MakeVoice(int channel, std::uint32_t generation) {
    return (generation << kIndexBits) | static_cast<Voice>(channel + 1);
}

int SdlMixerAudioDevice::Find(Voice voice) const {
    const Voice index = voice & kHalfMask;
    if (index == 0 || index > slots_.size()) {
        return -1;
    }
    const Slot& slot = slots_[index - 1];
    return slot.active && slot.generation == voice >> kIndexBits ? static_cast<int>(index - 1) : -1;
}

int SdlMixerAudioDevice::FreeChannel() {
    for (int channel = 0; channel < channels(); ++channel) {
        const Slot& slot = slots_[static_cast<std::size_t>(channel)];
        if (!slot.active) {
            return channel;
        }
        if (!slot.loop && mix_.playing(channel) == 0) {
            Release(channel);
            return channel;
        }
    }
    if (channels() >= kMaxChannels) {
        return -1;
    }
    const int first = channels();
    const int allocated = mix_.allocateChannels(std::min(first * 2, kMaxChannels));
    slots_.resize(static_cast<std::size_t>(allocated));
    return allocated > first ? first : -1;
}

bool SdlMixerAudioDevice::Load(Slot& slot, const engine::AudioClip& clip) {
    const std::vector<std::int16_t>& samples = clip.samples();
    if (samples.empty()) {
        spdlog::error("audio: clip '{}' has no samples", clip.name());
        return false;
    }
    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels()),
                                         clip.sampleRate(), format_,
                                         static_cast<Uint8>(outputChannels_), frequency_);
    if (needed < 0) {
        spdlog::error("audio: clip '{}' cannot be converted for the output: {}", clip.name(),
                      SDL_GetError());
        return false;
    }
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    const std::size_t limit = static_cast<std::size_t>(INT_MAX / std::max(1, cvt.len_mult));
    if (bytes > limit) {
        spdlog::error("audio: clip '{}' is too long to play ({} bytes)", clip.name(), bytes);
        return false;
    }
    if (needed == 0) {
        // The mixer only reads the buffer; the clip outlives the voice by contract.
        auto* data = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data()));
        slot.chunk = {.allocated = 0,
                      .abuf = data,
                      .alen = static_cast<Uint32>(bytes),
                      .volume = MIX_MAX_VOLUME};
    } else {
        slot.converted.resize(bytes * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(slot.converted.data(), samples.data(), bytes);
        cvt.buf = slot.converted.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            spdlog::error("audio: clip '{}' failed to convert: {}", clip.name(), SDL_GetError());
            return false;
        }
        slot.chunk = {.allocated = 0,
                      .abuf = slot.converted.data(),
                      .alen = static_cast<Uint32>(cvt.len_cvt),
                      .volume = MIX_MAX_VOLUME};
    }
    return true;
}

bool SdlMixerAudioDevice::Play(int channel, const engine::VoiceParams& params) {
    Slot& slot = slots_[static_cast<std::size_t>(channel)];
    mix_.volume(channel, MixerVolumeOf(params.volume));
    if (mix_.playChannelTimed(channel, &slot.chunk, params.loop ? -1 : 0, -1) < 0) {
        spdlog::error("audio: channel {} cannot play: {}", channel, SDL_GetError());
        return false;
    }
    return true;
}

void SdlMixerAudioDevice::Release(int channel) {
    Slot& slot = slots_[static_cast<std::size_t>(channel)];
    // Halting takes the mixer's lock, so the buffers are out of use once it returns.
    mix_.haltChannel(channel);
    slot.chunk = {};
    if (slot.converted.capacity() > kKeptBufferBytes) {
        std::vector<std::uint8_t>().swap(slot.converted);
    }
    slot.active = false;
    slot.paused = false;
    slot.position = 0.0;
}

engine::AudioDevice::Voice SdlMixerAudioDevice::Start(const engine::AudioClip& clip,
                                                      const engine::VoiceParams& params) {
    if (closing_.joinable()) {
        return kNoVoice;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        spdlog::warn("audio: all {} channels are busy; '{}' is not played", channels(),
                     clip.name());
        return kNoVoice;
    }
    Slot& slot = slots_[static_cast<std::size_t>(channel)];
    if (!Load(slot, clip) || !Play(channel, params)) {
        Release(channel);
        return kNoVoice;
    }
    slot.active = true;
    slot.paused = false;
    slot.loop = params.loop;
    slot.position = 0.0;
    slot.length = clip.duration();
    slot.generation = (slot.generation + 1u) & kHalfMask;
    return MakeVoice(channel, slot.generation);
}

void SdlMixerAudioDevice::Stop(Voice voice) {
    if (const int channel = Find(voice); channel >= 0) {
        Release(channel);
    }
}

void SdlMixerAudioDevice::SetPaused(Voice voice, bool paused) {
    const int channel = Find(voice);
    if (channel < 0) {
        return;
    }
    if (paused) {
        mix_.pause(channel);
    } else {
        mix_.resume(channel);
    }
    slots_[static_cast<std::size_t>(channel)].paused = paused;
}

void SdlMixerAudioDevice::SetParams(Voice voice, const engine::VoiceParams& params) {
    const int channel = Find(voice);
    if (channel < 0) {
        return;
    }
    mix_.volume(channel, MixerVolumeOf(params.volume));
    if (params.loop != slots_[static_cast<std::size_t>(channel)].loop) {
        ApplyLoop(channel, params.loop);
    }
}

void SdlMixerAudioDevice::ApplyLoop(int channel, bool loop) {
    Slot& slot = slots_[static_cast<std::size_t>(channel)];
    slot.loop = loop;
    if (loop) {
        // Cancels an end asked for earlier; a channel playing once is restarted looping by
        // Advance when it ends.
        mix_.expireChannel(channel, -1);
        return;
    }
    // A looping channel cannot be told to stop looping; end it where the current pass ends.
    if (mix_.playing(channel) != 0) {
        const double remaining = std::max(slot.length - slot.position, 0.0);
        mix_.expireChannel(channel, std::max(1, static_cast<int>(std::ceil(remaining * 1000.0))));
    }
}

bool SdlMixerAudioDevice::IsActive(Voice voice) const {
    const int channel = Find(voice);
    if (channel < 0) {
        return false;
    }
    // A looping voice never ends by itself, even in the moment before Advance restarts it.
    return slots_[static_cast<std::size_t>(channel)].loop || mix_.playing(channel) != 0;
}

double SdlMixerAudioDevice::Position(Voice voice) const {
    return IsActive(voice) ? slots_[static_cast<std::size_t>(Find(voice))].position : 0.0;
}

int SdlMixerAudioDevice::MixerVolume(Voice voice) const {
    const int channel = Find(voice);
    return channel < 0 ? -1 : mix_.volume(channel, -1);
}

void SdlMixerAudioDevice::Advance(double seconds) {
    const double step = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    for (int channel = 0; channel < channels(); ++channel) {
        Slot& slot = slots_[static_cast<std::size_t>(channel)];
        if (!slot.active) {
            continue;
        }
        if (!slot.paused) {
            slot.position += step;
            if (slot.position >= slot.length) {
                slot.position = slot.loop && slot.length > 0.0
                                    ? std::fmod(slot.position, slot.length)
                                    : slot.length;
            }
        }
        if (mix_.playing(channel) != 0) {
            continue;
        }
        if (slot.loop && mix_.playChannelTimed(channel, &slot.chunk, -1, -1) >= 0) {
            slot.position = 0.0;
            continue;
        }
        Release(channel);
    }
}

std::unique_ptr<engine::AudioDevice> OpenAudioDeviceOrSilent() {
    std::string error;
    if (std::unique_ptr<SdlMixerAudioDevice> mixer = SdlMixerAudioDevice::Open(&error)) {
        return mixer;
    }
    spdlog::warn("no sound: the audio output cannot open ({}); the game runs silent", error);
    return std::make_unique<engine::SilentAudioDevice>();
}

}  // namespace app
