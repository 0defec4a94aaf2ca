#pragma once

#include <span>

#include "tools/make-sounds/Synth.h"

namespace sounds {

// A clip the game plays: its file name (the SoundDefine name), how it is made and how loud it is
// written (LoudnessDb of the file, before the volume the game plays it at).
struct Clip {
    const char* name;
    Buffer (*make)();
    double loudnessDb;
};

// The loudest sample any clip is written with: -1.5 dBFS, clear of clipping after resampling.
constexpr float kCeiling = 0.84f;

std::span<const Clip> AllClips();

// The clip's samples at its loudness, its peak held under kCeiling.
Buffer MakeLevelled(const Clip& clip);

}  // namespace sounds
