#pragma once

#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/FrameworkObjectPool.h"
#include "game/core/SoundInfo.h"
#include "game/core/SoundObject.h"
#include "game/core/SoundPathTable.h"

namespace engine {
class AudioClip;
}

namespace game::Framework {

// Plays the short sounds and the background music by SoundDefine id. Each sound plays on an
// object of its own under the system's object; finished ones go back to a pool per id and are
// reused. With the sound option off (GameData::IsSound) only the background music plays.
class SoundSystem final : public engine::Component {
public:
    using Pool = ObjectPool<engine::Ref<SoundObject>, SoundInfo>;

    // The one instance: found in the loaded scenes or made on an object named "SoundSystem";
    // kept across scene loads.
    static SoundSystem& Instance();

    void Awake() override;
    // Lets every playing sound notice that it has finished.
    void Update() override;

    // Reads the id -> clip path table from the text asset "SoundPath". A missing or bad table
    // leaves no paths (logged).
    void OnInit();

    // None when the sound option silences the id or its clip cannot be had (logged). The result
    // is only good for this frame: hold a Ref to keep it.
    SoundObject* Play(int id);
    SoundObject* Play(int id, float volume, bool loop);
    SoundObject* Play(const SoundInfo& soundInfo);
    // Loads the clip of `id` now and keeps `voices` objects for it in all, so that its first
    // plays (that many at once) read no file and make no object in the middle of a frame. An id
    // without a clip is left alone: Play reports it when the sound is wanted.
    void Preload(int id, std::size_t voices);
    // Loads the clips of these ids now, so that their first plays read no file in the middle of
    // a frame. A missing or broken clip is logged by the loader and stays silent.
    void LoadClips(std::span<const int> ids);

    // The volume of the first playing sound with that id; nothing when none plays.
    void SetSoundVolume(int id, float volume);
    // Pauses the background music and stops every other sound.
    void PauseAllSound();
    void UnPauseAllSound();
    // Stops every sound and destroys every pooled object.
    void Clear();

    // The stop listener of every sound handed out: takes it back into its pool.
    void OnSoundStop(SoundObject& soundObject);

    const std::vector<engine::Ref<SoundObject>>& playing() const { return soundObjects; }
    // Null until the id has been played.
    const Pool* PoolOf(int id) const;

private:
    const engine::AudioClip* ClipOf(int id);
    Pool& PoolFor(int id);
    engine::Ref<SoundObject> MakeSoundObject(const SoundInfo& info);
    void Forget(const SoundObject& soundObject);

    static inline engine::Ref<SoundSystem> _instance;

    SoundPathDict soundPathDict;
    std::unordered_map<int, const engine::AudioClip*> audioClipDict;  // null: failed to load
    std::unordered_map<int, Pool> m_SoundPoolMap;
    std::vector<engine::Ref<SoundObject>> soundObjects;  // playing or paused, oldest first
    std::size_t madeObjects_ = 0;                        // by the pools, since the last Clear
};

}  // namespace game::Framework
