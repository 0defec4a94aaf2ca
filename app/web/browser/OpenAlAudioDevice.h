#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/AudioDevice.h"
#include "engine/platform/SilentAudioDevice.h"

namespace app {

// Plays voices on OpenAL sources, which Emscripten makes over Web Audio. A browser lets the
// sound start only after a gesture, so the game's view of a voice (active, position, end) comes
// from a silent clock, as headless, and the sources follow it: a voice started before the sound
// may start is silent, except that looping ones (music) start where they are once it may.
// Voices beyond kMaxSources, and clips of more than two channels, play silent.
class OpenAlAudioDevice final : public engine::AudioDevice {
public:
    static constexpr std::size_t kMaxSources = 32;

    // A device without sound (logged) when OpenAL cannot open; it still keeps time.
    static std::unique_ptr<OpenAlAudioDevice> Open();
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    Voice Start(const engine::AudioClip& clip, const engine::VoiceParams& params) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetParams(Voice voice, const engine::VoiceParams& params) override;
    bool IsActive(Voice voice) const override { return clock_.IsActive(voice); }
    double Position(Voice voice) const override { return clock_.Position(voice); }
    void Advance(double seconds) override;

    // From a user gesture: asks the browser to let the sound start (again on every gesture until
    // it has); the frame after it does, the sources start.
    void ResumeAfterGesture();

private:
    struct Playing {
        Voice voice = kNoVoice;
        const engine::AudioClip* clip = nullptr;
        ALuint source = 0;  // 0 while silent
    };
    struct Buffer {
        ALuint id = 0;
        std::string name;
        std::int64_t frames = 0;
    };

    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context);
    bool Running() const;
    // Once the browser runs the audio context: sounds from now on play, and loops join in.
    void StartWhenRunning();
    // Gives the voice a source and plays it from `offset` seconds.
    void Sound(Playing& playing, const engine::VoiceParams& params, double offset);
    void Release(Playing& playing);
    ALuint BufferFor(const engine::AudioClip& clip);
    Playing* Find(Voice voice);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool unlocked_ = false;
    engine::SilentAudioDevice clock_;
    std::vector<Playing> playing_;
    std::vector<engine::VoiceParams> params_;  // beside playing_
    std::vector<ALuint> freeSources_;
    std::size_t sourcesMade_ = 0;
    std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
};

}  // namespace app
