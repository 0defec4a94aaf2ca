/*
 * Keeps two views of each voice: clock_ decides whether it is active and where it stands, and an
 * OpenAL source, when it has one, makes it heard. Start, Stop and the setters go to the clock
 * first and then to the source. Advance, run regularly, moves the clock, notices when the browser
 * has let the audio context run, and takes back the sources of ended voices. playing_ and params_
 * share their indices, so they must grow, shrink and reorder together.
 */
#include "app/web/browser/OpenAlAudioDevice.h"

#include <emscripten.h>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"

namespace app {

namespace {

// Browsers start a page's audio context only from a gesture; resume() asks, and the context
// runs a moment later.
EM_JS(void, ResumeAudioContext, (), {
    const context = typeof AL != "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (context && context.state != "running") {
        // The request completes later, so nothing here counts as running until AudioContextRunning
        // sees the new state.
        context.resume();
    }
});

EM_JS(int, AudioContextRunning, (), {
    const context = typeof AL != "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    return context && context.state == "running" ? 1 : 0;
});

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
    ALCdevice* const device = alcOpenDevice(nullptr);
    ALCcontext* const context = device ? alcCreateContext(device, nullptr) : nullptr;
    // On failure, whatever was opened is undone in reverse order. The device returned holds null
    // handles, and a null context_ is what makes the other methods skip OpenAL.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        spdlog::warn("no sound: OpenAL (Web Audio) cannot open");
        if (context) {
            alcDestroyContext(context);
        }
        if (device) {
            alcCloseDevice(device);
        }
        return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(nullptr, nullptr));
    }
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context));
}

OpenAlAudioDevice::OpenAlAudioDevice(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {}

// The order matters: releasing the voices stops their sources, detaches the buffers and puts each
// source on the free list. Then the sources go, then the buffers, which OpenAL won't delete while
// attached, and last the context they all live in.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    if (!context_) {
        return;
    }
    for (Playing& playing : playing_) {
        Release(playing);
    }
    for (const ALuint source : freeSources_) {
        alDeleteSources(1, &source);
    }
    for (const auto& [clip, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer.id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// unlocked_ is set once and never cleared, so this doesn't ask the browser for its present state.
bool OpenAlAudioDevice::Running() const {
    return context_ != nullptr && unlocked_;
}

void OpenAlAudioDevice::ResumeAfterGesture() {
    if (context_ && !unlocked_) {
        ResumeAudioContext();
    }
}

void OpenAlAudioDevice::StartWhenRunning() {
    if (!context_ || unlocked_ || AudioContextRunning() == 0) {
        return;
    }
    unlocked_ = true;
    spdlog::info("sound starts");
    // Music and other loops started while silent join in where they are.
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        // One-shot voices stay silent, as they would otherwise start in the middle. Loops use the
        // latest stored params and the clock's position: one started 12 seconds ago is not begun
        // again from 0.
        if (params_[i].loop && playing_[i].source == 0) {
            Sound(playing_[i], params_[i], clock_.Position(playing_[i].voice));
        }
    }
}

// The pointer leads into playing_, so it holds only until the next Start or Advance changes that
// vector.
OpenAlAudioDevice::Playing* OpenAlAudioDevice::Find(Voice voice) {
    const auto found = std::find_if(playing_.begin(), playing_.end(),
                                    [voice](const Playing& p) { return p.voice == voice; });
    return found == playing_.end() ? nullptr : &*found;
}

// Uploads a clip's samples on first use and reuses the buffer afterwards. Gives 0 when the clip
// can't be played, which Sound takes as staying silent; a later request then tries again.
ALuint OpenAlAudioDevice::BufferFor(const engine::AudioClip& clip) {
    Buffer& buffer = buffers_[&clip];
    // A clip unloaded and another made at the same address must not play the old sound.
    if (buffer.id != 0 && (buffer.name != clip.name() || buffer.frames != clip.frames())) {
        alDeleteBuffers(1, &buffer.id);
        buffer.id = 0;
    }
    if (buffer.id == 0 && (clip.channels() == 1 || clip.channels() == 2)) {
        // The sample count covers all channels, so its size in bytes needs no factor for stereo.
        alGenBuffers(1, &buffer.id);
        alBufferData(buffer.id, clip.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                     clip.samples().data(),
                     static_cast<ALsizei>(clip.samples().size() * sizeof(std::int16_t)),
                     clip.sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            spdlog::error("sound '{}' cannot be loaded into OpenAL; it plays silent", clip.name());
            alDeleteBuffers(1, &buffer.id);
            buffer.id = 0;
        }
        buffer.name = clip.name();
        buffer.frames = clip.frames();
    }
    return buffer.id;
}

void OpenAlAudioDevice::Sound(Playing& playing, const engine::VoiceParams& params, double offset) {
    const ALuint buffer = BufferFor(*playing.clip);
    if (buffer == 0) {
        return;
    }
    // Sources are made one by one as needed and then reused. When none can be had, the voice keeps
    // source 0 and stays silent to its end, since no later step tries again for it.
    if (freeSources_.empty()) {
        if (sourcesMade_ >= kMaxSources) {
            return;
        }
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            return;
        }
        ++sourcesMade_;
        freeSources_.push_back(source);
    }
    playing.source = freeSources_.back();
    freeSources_.pop_back();
    alSourcei(playing.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(playing.source, AL_GAIN, std::clamp(params.volume, 0.f, 1.f));
    alSourcef(playing.source, AL_PITCH, std::clamp(params.pitch, 0.5f, 2.f));
    alSourcei(playing.source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(playing.source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    alSourcePlay(playing.source);
}

// Stopping comes first because OpenAL refuses to change the buffer of a playing source. Detaching
// it lets the buffer be deleted later. A silent voice has nothing to give back, so a second call
// does no harm.
void OpenAlAudioDevice::Release(Playing& playing) {
    if (playing.source != 0) {
        alSourceStop(playing.source);
        alSourcei(playing.source, AL_BUFFER, 0);
        freeSources_.push_back(playing.source);
        playing.source = 0;
    }
}

engine::AudioDevice::Voice OpenAlAudioDevice::Start(const engine::AudioClip& clip,
                                                    const engine::VoiceParams& params) {
    const Voice voice = clock_.Start(clip, params);
    if (voice == kNoVoice || !context_) {
        return voice;
    }
    // Only the clip's address is kept, so a loop waiting for the sound to start needs its clip
    // alive until then.
    playing_.push_back({voice, &clip, 0});
    params_.push_back(params);
    if (Running()) {
        Sound(playing_.back(), params, 0.0);
    }
    return voice;
}

void OpenAlAudioDevice::Stop(Voice voice) {
    clock_.Stop(voice);
    // Advancing by zero moves no time but runs the sweep that frees the stopped voice's source at
    // once.
    Advance(0.0);
}

void OpenAlAudioDevice::SetPaused(Voice voice, bool paused) {
    clock_.SetPaused(voice, paused);
    if (Playing* playing = Find(voice); playing && playing->source != 0) {
        paused ? alSourcePause(playing->source) : alSourcePlay(playing->source);
    }
}

void OpenAlAudioDevice::SetParams(Voice voice, const engine::VoiceParams& params) {
    clock_.SetParams(voice, params);
    Playing* playing = Find(voice);
    if (!playing) {
        return;
    }
    // Stored even while the voice is silent, so that a loop joining in later uses these values.
    // The pointer's distance from the start of playing_ is the index in both vectors.
    params_[static_cast<std::size_t>(playing - playing_.data())] = params;
    if (playing->source != 0) {
        alSourcef(playing->source, AL_GAIN, std::clamp(params.volume, 0.f, 1.f));
        alSourcef(playing->source, AL_PITCH, std::clamp(params.pitch, 0.5f, 2.f));
        alSourcei(playing->source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlAudioDevice::Advance(double seconds) {
    clock_.Advance(seconds);
    // After the clock has moved, so that loops joining now start at this frame's position.
    StartWhenRunning();
    // Voices the clock has ended give their sources back.
    std::size_t kept = 0;
    // Closes the gaps in place and keeps the order: if the second of three voices has ended, the
    // third moves to index 1 and both vectors shrink to 2. The source is released before its entry
    // is overwritten, or it would be lost while still counted in sourcesMade_.
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        if (!clock_.IsActive(playing_[i].voice)) {
            Release(playing_[i]);
            continue;
        }
        playing_[kept] = playing_[i];
        params_[kept] = params_[i];
        ++kept;
    }
    playing_.resize(kept);
    params_.resize(kept);
}

}  // namespace app
