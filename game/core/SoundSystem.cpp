/*
 * Plays sounds by id through one pool of objects per id. Play finds the clip, gets an object from
 * the pool of that id and lists it in soundObjects, which Update walks each time to let finished
 * sounds stop. A stopping sound calls back into OnSoundStop, which gives it to its pool's Remove
 * and takes it off the list, so any loop that may stop sounds has to expect the list to shrink
 * under it. OnInit must have read the path table before an id can be resolved to a clip.
 */
#include "game/core/SoundSystem.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "engine/io/TextAsset.h"
#include "game/core/SceneInstance.h"
#include "game/core/SoundDefine.h"
#include "game/data/GameData.h"

namespace game::Framework {

SoundSystem& SoundSystem::Instance() {
    return FindOrCreateInstance(_instance, "SoundSystem");
}

void SoundSystem::Awake() {
    // Instance adopts a system it finds in the scene when none is held yet, so the first one keeps
    // itself and only a later copy is destroyed.
    DestroyIfDuplicate(*this, Instance());
}

void SoundSystem::OnInit() {
    const engine::TextAsset* const table = engine::Resources::LoadText("SoundPath");
    if (!table) {
        spdlog::error("SoundSystem: the \"SoundPath\" table is missing; no sound has a clip");
        soundPathDict.clear();
        return;
    }
    soundPathDict = ParseSoundPaths(table->text());
}

SoundObject* SoundSystem::Play(int id) {
    return Play(SoundInfo{id, 1.f, false});
}

SoundObject* SoundSystem::Play(int id, float volume, bool loop) {
    return Play(SoundInfo{id, volume, loop});
}

SoundObject* SoundSystem::Play(const SoundInfo& soundInfo) {
    // The music is let through with the option off, and OnEnabled makes the same exception, so the
    // two tests have to agree.
    if (!GameData::IsSound && soundInfo.id != SoundDefine::Bgm) {
        return nullptr;
    }
    // Tested before the pool is touched, so an id without a clip never gets a pool or a silent
    // object.
    if (!ClipOf(soundInfo.id)) {
        // Formatted by the logger only when errors are shown: a silenced log costs nothing.
        if (const auto path = soundPathDict.find(soundInfo.id); path != soundPathDict.end()) {
            spdlog::error("从资源中读取特效资源失败 (sound {}: no clip at \"{}\")", soundInfo.id,
                          path->second);
        } else {
            spdlog::error("从资源中读取特效资源失败 (sound {}: no path in SoundPath)",
                          soundInfo.id);
        }
        return nullptr;
    }
    const engine::Ref<SoundObject> object = PoolFor(soundInfo.id).Get(soundInfo);
    SoundObject* const sound = object.Get();
    if (!sound) {
        spdlog::error("SoundSystem: a pooled object of sound {} was destroyed from outside",
                      soundInfo.id);
        return nullptr;
    }
    // Without this entry Update would not poll the sound, and it would never be noticed as
    // finished.
    soundObjects.push_back(object);
    return sound;
}

void SoundSystem::Preload(int id, std::size_t voices) {
    if (!ClipOf(id)) {
        return;
    }
    PoolFor(id).Prefill(voices, SoundInfo{id});
}

void SoundSystem::LoadClips(std::span<const int> ids) {
    for (const int id : ids) {
        // Only the clip is looked up and remembered; unlike Preload, this makes no sound objects.
        ClipOf(id);
    }
}

const engine::AudioClip* SoundSystem::ClipOf(int id) {
    if (const auto known = audioClipDict.find(id); known != audioClipDict.end()) {
        // May be null: a clip that failed to load is remembered as well, so that it is not loaded
        // again at each play.
        return known->second;
    }
    const auto path = soundPathDict.find(id);
    if (path == soundPathDict.end()) {
        return nullptr;  // not remembered: the table may not have been read yet
    }
    const engine::AudioClip* const clip = engine::Resources::Load<engine::AudioClip>(path->second);
    audioClipDict.emplace(id, clip);
    return clip;
}

SoundSystem::Pool& SoundSystem::PoolFor(int id) {
    if (const auto found = m_SoundPoolMap.find(id); found != m_SoundPoolMap.end()) {
        return found->second;
    }
    auto construct = [this](const SoundInfo& info) { return MakeSoundObject(info); };
    auto destroy = [](const engine::Ref<SoundObject>& object, const SoundInfo&) {
        if (SoundObject* const sound = object.Get()) {
            sound->Stop(true);
        }
    };
    // Stop forgets its listeners, so the system has to subscribe again each time an object is
    // enabled.
    auto enabled = [this](const engine::Ref<SoundObject>& object, const SoundInfo& info) {
        SoundObject* const sound = object.Get();
        if (!sound) {
            return;
        }
        sound->OnEnabled(info);
        // Holds a reference rather than a bare pointer, because a sound may stop after the system
        // has been destroyed.
        sound->AddStopListener([system = engine::Ref<SoundSystem>(this)](SoundObject& stopped) {
            if (SoundSystem* const alive = system.Get()) {
                alive->OnSoundStop(stopped);
            }
        });
    };
    return m_SoundPoolMap.try_emplace(id, construct, destroy, enabled).first->second;
}

engine::Ref<SoundObject> SoundSystem::MakeSoundObject(const SoundInfo& info) {
    engine::GameObject& object = runtime().CreateGameObject("SoundObject", &transform());
    // The source goes on first: SoundObject looks for it in Awake and logs an error when there is
    // none.
    object.AddComponent<engine::AudioSource>();
    SoundObject* const sound = object.AddComponent<SoundObject>();
    sound->SetAudioClip(ClipOf(info.id));
    // Room in the playing list for every object made, so that playing them all at once does
    // not grow it in the middle of a frame.
    ++madeObjects_;
    if (soundObjects.capacity() < madeObjects_) {
        // Doubling keeps growth rare: with room for 4, the fifth object gives max(5, 8) = 8, and
        // the next three need no reserve.
        soundObjects.reserve(std::max(madeObjects_, 2 * soundObjects.capacity()));
    }
    return sound;
}

void SoundSystem::Update() {
    for (std::size_t i = 0; i < soundObjects.size();) {
        SoundObject* const sound = soundObjects[i].Get();
        // The object was destroyed without passing through OnSoundStop, so its entry is still here
        // and has to be removed by hand.
        if (!sound) {
            soundObjects.erase(soundObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        sound->OnUpdate();
        // A sound that stopped has left the list; the next one took its place.
        if (i < soundObjects.size() && soundObjects[i] == sound) {
            ++i;
        }
    }
}

void SoundSystem::OnSoundStop(SoundObject& soundObject) {
    // Pools are keyed by id, so the id stored at the last OnEnabled leads back to the pool the
    // object came from.
    if (const auto pool = m_SoundPoolMap.find(soundObject.soundInfo().id);
        pool != m_SoundPoolMap.end()) {
        pool->second.Remove(engine::Ref<SoundObject>(soundObject), soundObject.soundInfo());
    }
    Forget(soundObject);
}

void SoundSystem::Forget(const SoundObject& soundObject) {
    const auto found = std::find(soundObjects.begin(), soundObjects.end(), &soundObject);
    if (found != soundObjects.end()) {
        soundObjects.erase(found);
    }
}

void SoundSystem::SetSoundVolume(int id, float volume) {
    // New sounds are appended, so when several of one id are playing only the one started first is
    // changed.
    for (const engine::Ref<SoundObject>& object : soundObjects) {
        SoundObject* const sound = object.Get();
        if (sound && sound->soundInfo().id == id) {
            sound->SetVolume(volume);
            return;
        }
    }
}

void SoundSystem::PauseAllSound() {
    // Backwards: a stopped sound leaves the list, the ones before it stay where they are.
    for (std::size_t i = soundObjects.size(); i-- > 0;) {
        SoundObject* const sound = soundObjects[i].Get();
        if (!sound) {
            soundObjects.erase(soundObjects.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (sound->soundInfo().id == SoundDefine::Bgm) {
            // Paused music stays in the list, where UnPauseAllSound finds it. The other sounds are
            // stopped for good and do not resume.
            sound->Pause();
        } else {
            sound->Stop(false);
        }
    }
}

void SoundSystem::UnPauseAllSound() {
    for (std::size_t i = soundObjects.size(); i-- > 0;) {
        if (SoundObject* const sound = soundObjects[i].Get()) {
            sound->UnPause();
        }
    }
}

void SoundSystem::Clear() {
    // Each sound is stopped before the pools are cleared, so its listener runs while its pool
    // still exists and is used up by then. The destroy callback's Stop(true) then has no listener
    // left to call back into a pool that is being emptied. Going backwards keeps the lower indices
    // valid: stopping entry 2 of three leaves 0 and 1 in place.
    for (std::size_t i = soundObjects.size(); i-- > 0;) {
        if (SoundObject* const sound = soundObjects[i].Get()) {
            sound->Stop(false);
        }
    }
    // Drops the entries whose object was already gone, which the loop passes over.
    soundObjects.clear();
    for (auto& [id, pool] : m_SoundPoolMap) {
        pool.Clear(true, SoundInfo{id});
    }
    m_SoundPoolMap.clear();
    // The count starts again with the pools; the list keeps the capacity it has grown to.
    madeObjects_ = 0;
}

const SoundSystem::Pool* SoundSystem::PoolOf(int id) const {
    const auto found = m_SoundPoolMap.find(id);
    // Null for an id that has had no pool made since the last Clear. A pointer obtained earlier
    // must not be used after Clear.
    return found != m_SoundPoolMap.end() ? &found->second : nullptr;
}

}  // namespace game::Framework
