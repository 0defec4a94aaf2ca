#pragma once

namespace engine {

class AudioDevice;
class AudioSource;

// Drives the audio sources that have a voice: once per frame it advances the device, sends
// changed settings to each voice and stops the sources whose voice has ended.
//
// The runtime calls Tick at the start of every frame with the frame's real time, so that a clip
// started during a frame's updates reports isPlaying() == false from the first frame at which
// its length has passed.
class AudioSystem {
public:
    static void Tick(double realSeconds);

    // The current backend's device, or a silent stand-in when there is no backend.
    static AudioDevice& device();

    // Drops every voice without touching the device they played on (it may be gone); their
    // sources stop. Called when the current backend changes.
    static void ForgetVoices();

    // Sources currently holding a voice (playing or paused).
    static int trackedSources();

private:
    friend class AudioSource;
    static void Track(AudioSource& source);
    static void Untrack(AudioSource& source);
};

}  // namespace engine
