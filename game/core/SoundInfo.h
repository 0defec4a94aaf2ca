#pragma once

namespace game::Framework {

// What to play: a SoundDefine id, its volume (0..1) and whether it loops.
struct SoundInfo {
    int id = 0;
    float volume = 1.f;
    bool loop = false;
};

}  // namespace game::Framework
