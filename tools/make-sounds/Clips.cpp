#include "tools/make-sounds/Clips.h"

#include "tools/make-sounds/Effects.h"
#include "tools/make-sounds/Music.h"

namespace sounds {

namespace {

// Effects heard now and then, effects heard many times a second in a fight, and the music under
// all of them.
constexpr double kEffect = -16.0;
constexpr double kFrequent = -21.0;
constexpr double kMusic = -24.0;
// The boss plays its throw at half volume (-6 dB).
constexpr double kHalfVolume = 6.0;

}  // namespace

std::span<const Clip> AllClips() {
    static constexpr Clip kClips[] = {
        {"Bgm", music::Bgm, kMusic},
        {"Hit", effects::Hit, kFrequent},
        {"GameLevelUp", effects::GameLevelUp, kEffect},
        {"Coin", effects::Coin, kEffect},
        {"Win", effects::Win, kEffect},
        {"Throw", effects::Throw, kFrequent + kHalfVolume},
        {"ObsHit", effects::ObsHit, kFrequent},
        {"PopPanel", effects::PopPanel, kEffect},
        {"PopSkinPanel", effects::PopSkinPanel, kEffect},
        {"Click", effects::Click, kFrequent},
        {"ChangeSkin", effects::ChangeSkin, kEffect},
        {"UILevelUp", effects::UILevelUp, kEffect},
        {"ShieldRf", effects::ShieldRf, kEffect},
        {"DashTitan", effects::DashTitan, kEffect},
    };
    return kClips;
}

Buffer MakeLevelled(const Clip& clip) {
    Buffer samples = clip.make();
    Level(samples, clip.loudnessDb, kCeiling);
    return samples;
}

}  // namespace sounds
