#pragma once

#include <optional>

namespace game {

// How far the squad is from the start of the level's finale (the boss arena or the obstacle
// rows), along the road; none while the road has no finale or there is no squad.
std::optional<float> FinaleDistance();

// The share 0..1 of the road run so far, for a road that was `startDistance` long at the start.
float RunProgress(float startDistance, float distanceLeft);

}  // namespace game
