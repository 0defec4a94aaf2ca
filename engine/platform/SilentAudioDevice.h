#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/AudioDevice.h"

namespace engine {

// An audio device that makes no sound but keeps time exactly: a voice's position moves by the
// advanced seconds times its pitch, and a voice that does not loop ends when its position reaches
// the clip's length. Used headless and whenever no other device is installed.
class SilentAudioDevice final : public AudioDevice {
public:
    // Room for this many voices at once from the start (as many as a mixer opens with); more
    // are added when needed.
    static constexpr std::size_t kInitialVoices = 32;

    SilentAudioDevice() { slots_.reserve(kInitialVoices); }

    Voice Start(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetParams(Voice voice, const VoiceParams& params) override;
    bool IsActive(Voice voice) const override { return Find(voice) != nullptr; }
    double Position(Voice voice) const override;
    void Advance(double seconds) override;

    int activeVoices() const;
    // The parameters a voice was last given; null for a dead voice.
    const VoiceParams* ParamsOf(Voice voice) const;
    bool IsPaused(Voice voice) const;

private:
    struct Slot {
        const AudioClip* clip = nullptr;
        VoiceParams params;
        double position = 0.0;
        double length = 0.0;
        std::uint32_t generation = 0;
        bool active = false;
        bool paused = false;
    };

    Slot* Find(Voice voice);
    const Slot* Find(Voice voice) const;
    static Voice MakeVoice(std::size_t index, std::uint32_t generation);

    std::vector<Slot> slots_;
};

}  // namespace engine
