#pragma once

namespace game {

// The run states of the run controller.
enum class GameState {
    gameReady = 0,
    gameGuidance = 1,
    gameRunning = 2,
    gameWin = 3,
    gameOver = 4,
    gameBossTime = 5,
    gameObsTime = 6,
};

const char* GameStateName(GameState state);

}  // namespace game
