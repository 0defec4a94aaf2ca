#pragma once

namespace game {

// The squad-size label grows and rises above the squad, as it is shown during a run.
void ShowRunSquadLabel();
// The main camera's rise from the lobby view to the run view.
void RaiseRunCamera();

// Begins a run the way the lobby's start tap does: the squad label and the camera rise, the
// state becomes gameRunning, the shot damage is fixed, then the road is built, the squad starts
// and the level row is selected, in that order. `infinity` is the run controller's isInfinity
// for the run: the lobby's start tap passes the flag its play or infinity button set.
void StartRun(bool infinity);

}  // namespace game
