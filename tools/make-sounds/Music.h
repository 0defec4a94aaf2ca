#pragma once

#include "tools/make-sounds/Synth.h"

namespace sounds::music {

// The background tune: 24 s in C major (C G Am F, three times over) with pad, bass, arpeggio,
// drums and, in the last pass, a lead melody. Every voice that rings past the end continues at
// the start, so the clip loops without a seam.
Buffer Bgm();

}  // namespace sounds::music
