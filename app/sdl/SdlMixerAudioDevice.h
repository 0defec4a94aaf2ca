#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/sdl/MixerLibrary.h"
#include "engine/platform/AudioDevice.h"

namespace app {

// Plays voices on SDL_mixer channels, one channel a voice. Clips in the output format are played
// straight from their samples; others are converted into a buffer the channel keeps for the next
// voice, so a sound played before plays again without an allocation. Pitch is not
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
    // Waits for a close begun by BeginClose, or closes the output itself.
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

    // Silences every voice and starts closing the output on a thread of its own: SDL's audio
    // thread plays out two buffers of silence before the output closes, which the caller can
    // spend on its own teardown. Voices started after this are refused; the destructor waits.
    void BeginClose();

    int channels() const { return static_cast<int>(slots_.size()); }
    // The mixer volume of a voice's channel (0..MIX_MAX_VOLUME); -1 for a dead voice.
    int MixerVolume(Voice voice) const;

private:
    struct Slot {
        // The mixer's view of the samples the channel plays, in the clip or in `converted`; it
        // owns neither, and the mixer is told of no chunk it has to free.
        Mix_Chunk chunk{};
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
    std::thread closing_;  // set by BeginClose
};

// The mixer when the output opens, otherwise (with one warning) a silent device that keeps time,
// so that a machine without sound runs a silent game rather than failing.
std::unique_ptr<engine::AudioDevice> OpenAudioDeviceOrSilent();

}  // namespace app
