/*
 * Wraps an audio source in a life cycle that can be repeated. OnEnabled stores the sound's
 * settings and starts it, OnUpdate polls the source, and once the source has ended Stop switches
 * the object off and calls the listeners, through which an owner can take it back. The pause flag
 * ties these together: a paused source is not playing either, and only the flag keeps OnUpdate
 * from taking it for finished.
 */
#include "game/core/SoundObject.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/SoundDefine.h"
#include "game/data/GameData.h"

namespace game::Framework {

void SoundObject::Awake() {
    onStopEvent.reserve(1);  // its system's listener, given at every play
    m_AudioSource = gameObject().GetComponent<engine::AudioSource>();
    if (engine::AudioSource* const source = m_AudioSource.Get()) {
        source->playOnAwake = false;
    } else {
        spdlog::error("SoundObject on '{}' has no audio source; it stays silent",
                      gameObject().name());
    }
}

void SoundObject::OnEnabled(const SoundInfo& si2) {
    // Stop leaves the flag as it is, so an object last stopped while paused would otherwise start
    // its next sound marked as paused.
    isPause_ = false;
    soundInfo_ = si2;
    SetVolume(si2.volume);
    SetLoop(si2.loop);
    if (GameData::IsSound || si2.id == SoundDefine::Bgm) {
        Play();
    } else {
        Pause();
    }
}

void SoundObject::OnUpdate() {
    const engine::AudioSource* const source = m_AudioSource.Get();
    // A missing source counts as ended, so a silent object is stopped at its next update instead
    // of staying in play for good.
    if (!isPause_ && !(source && source->isPlaying())) {
        Stop(false);
    }
}

void SoundObject::SetVolume(float val) {
    if (engine::AudioSource* const source = m_AudioSource.Get()) {
        source->volume = val;
    }
}

void SoundObject::SetLoop(bool loop) {
    if (engine::AudioSource* const source = m_AudioSource.Get()) {
        source->loop = loop;
    }
}

void SoundObject::SetAudioClip(const engine::AudioClip* audioClip) {
    if (engine::AudioSource* const source = m_AudioSource.Get()) {
        source->clip = audioClip;
    }
    if (audioClip) {
        gameObject().SetName(audioClip->name());
    }
}

float SoundObject::GetVolume() const {
    const engine::AudioSource* const source = m_AudioSource.Get();
    return source ? source->volume : 0.f;
}

void SoundObject::Play() {
    // Stop switches off both the object and its source, so both have to be on again before the
    // source plays.
    gameObject().SetActive(true);
    if (engine::AudioSource* const source = m_AudioSource.Get()) {
        source->SetEnabled(true);
        source->Play();
    }
}

void SoundObject::Pause() {
    isPause_ = true;
    if (engine::AudioSource* const source = m_AudioSource.Get()) {
        source->Pause();
    }
}

void SoundObject::UnPause() {
    isPause_ = false;
    if (engine::AudioSource* const source = m_AudioSource.Get()) {
        source->UnPause();
    }
}

void SoundObject::Replay() {
    const engine::AudioSource* const source = m_AudioSource.Get();
    if (source && source->clip) {
        Play();  // a source always starts from the beginning of its clip
    }
}

void SoundObject::Stop(bool destroy) {
    // A listener may destroy this object. The reference is a local, so it can still be asked
    // afterwards, when members must no longer be touched.
    const engine::Ref<SoundObject> self(this);
    gameObject().SetActive(false);
    if (engine::AudioSource* const source = m_AudioSource.Get()) {
        source->Stop();
        source->SetEnabled(false);
    }
    if (!onStopEvent.empty()) {
        // Taken out first: a listener may subscribe again or stop this object.
        std::vector<StopListener> listeners;
        listeners.swap(onStopEvent);
        for (const StopListener& listener : listeners) {
            if (!self) {
                return;
            }
            listener(*this);
        }
        if (!self) {
            return;
        }
        // Listeners added during the loop wait for the next Stop. If there are some, they stay and
        // the old storage is dropped instead.
        if (onStopEvent.empty()) {
            listeners.clear();
            listeners.swap(onStopEvent);  // reuses the storage for the next play
        }
    }
    if (destroy && self) {
        if (engine::AudioSource* const source = m_AudioSource.Get()) {
            source->clip = nullptr;
        }
        runtime().Destroy(&gameObject());
    }
}

void SoundObject::AddStopListener(StopListener listener) {
    // Duplicates are not filtered: a listener added twice before a stop is called twice.
    onStopEvent.push_back(std::move(listener));
}

}  // namespace game::Framework
