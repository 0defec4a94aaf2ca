#pragma once

namespace game {

// Begins a run from the lobby the way its start button does: the camera rises, the state becomes
// gameRunning, the shot damage is fixed, then the road is built, the squad starts and the level
// row is selected, in that order. With `infinity` the run is on the endless road.
void StartRun(bool infinity);

}  // namespace game
