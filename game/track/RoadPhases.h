#pragma once

#include "engine/core/InplaceFunction.h"
#include "engine/tween/Coroutine.h"

namespace game {

// The camera's finale pose, over 1 s, OutCubic: the road builder's tilt and z (15° and -10.21
// unless its scene says otherwise), and its height when it sets one.
void TweenCameraToFinale();

// The timed steps shared by the boss-time phases of the road and of a road segment: stop the
// squad's run, tilt the camera, after 0.9 s form the boss line, after 1.2 s more stop the run
// again, after 0.2 s more start attacking and broadcast "BossHpRefresh" then "BossTimeEnd".
// atEnd runs last.
engine::Coroutine BossTimeSequence(engine::Action atEnd);

}  // namespace game
