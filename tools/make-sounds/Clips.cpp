#include "tools/make-sounds/Clips.h"

#include "tools/make-sounds/Effects.h"
#include "tools/make-sounds/Music.h"

namespace sounds {

std::span<const Clip> AllClips() {
    static constexpr Clip kClips[] = {
        {"Bgm", music::Bgm},
        {"Hit", effects::Hit},
        {"GameLevelUp", effects::GameLevelUp},
        {"Coin", effects::Coin},
        {"Win", effects::Win},
        {"Throw", effects::Throw},
        {"ObsHit", effects::ObsHit},
        {"PopPanel", effects::PopPanel},
        {"PopSkinPanel", effects::PopSkinPanel},
        {"Click", effects::Click},
        {"ChangeSkin", effects::ChangeSkin},
        {"UILevelUp", effects::UILevelUp},
        {"ShieldRf", effects::ShieldRf},
        {"DashTitan", effects::DashTitan},
    };
    return kClips;
}

}  // namespace sounds
