#pragma once

#include "tools/make-sounds/Synth.h"

// The game's short sound effects, each a few voices of the synth.
namespace sounds::effects {

Buffer Hit();
Buffer GameLevelUp();
Buffer Coin();
Buffer Win();
Buffer Throw();
Buffer ObsHit();
Buffer PopPanel();
Buffer PopSkinPanel();
Buffer Click();
Buffer ChangeSkin();
Buffer UILevelUp();
Buffer ShieldRf();
Buffer DashTitan();

}  // namespace sounds::effects
