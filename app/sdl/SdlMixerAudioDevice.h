#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/sdl/MixerLibrary.h"
#include "engine/platform/AudioDevice.h"

namespace app {

// Plays voices on SDL_mixer channels, one channel a voice. Clips in the output format are played
// straight from their samples; others are converted into a buffer the voice owns. Pitch is not
// supported (voices play at rate 1). The mixer keeps its own clock, so a voice ends when its
// channel does; Position is counted from the frame times given to Advance.
// Only one can be open at a time (SDL_mixer has one output).
class SdlMixerAudioDevice final : public engine::AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    // Null, with the reason in error, when the output cannot open.
    static std::unique_ptr<SdlMixerAudioDevice> Open(std::string* error);
    ~SdlMixerAudioDevice() override;
    SdlMixerAudioDevice(const SdlMixerAudioDevice&) = delete;
    SdlMixerAudioDevice& operator=(const SdlMixerAudioDevice&) = delete;

    Voice Start(const engine::AudioClip& clip, const engine::VoiceParams& params) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetParams(Voice voice, const engine::VoiceParams& params) override;
    bool IsActive(Voice voice) const override;
    double Position(Voice voice) const override;
    void Advance(double seconds) override;

    int channels() const { return static_cast<int>(slots_.size()); }
    // The mixer volume of a voice's channel (0..MIX_MAX_VOLUME); -1 for a dead voice.
    int MixerVolume(Voice voice) const;

private:
    struct Slot {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::uint8_t> converted;
        double position = 0.0;
        double length = 0.0;
        std::uint32_t generation = 0;
        bool active = false;
        bool paused = false;
        bool loop = false;
    };

    SdlMixerAudioDevice(const MixerLibrary& mix, int frequency, SDL_AudioFormat format,
                        int channels);

    int Find(Voice voice) const;
    int FreeChannel();
    bool Load(Slot& slot, const engine::AudioClip& clip);
    bool Play(int channel, const engine::VoiceParams& params);
    void Release(int channel);
    void ApplyLoop(int channel, bool loop);
    static Voice MakeVoice(int channel, std::uint32_t generation);

    const MixerLibrary& mix_;
    int frequency_;
    SDL_AudioFormat format_;
    int outputChannels_;
    std::vector<Slot> slots_;
};

// The mixer when the output opens, otherwise (with one warning) a silent device that keeps time,
// so that a machine without sound runs a silent game rather than failing.
std::unique_ptr<engine::AudioDevice> OpenAudioDeviceOrSilent();

}  // namespace app
