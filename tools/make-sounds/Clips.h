#pragma once

#include <span>

#include "tools/make-sounds/Synth.h"

namespace sounds {

// A clip the game plays: its file name (the SoundDefine name) and how it is made.
struct Clip {
    const char* name;
    Buffer (*make)();
};

std::span<const Clip> AllClips();

}  // namespace sounds
