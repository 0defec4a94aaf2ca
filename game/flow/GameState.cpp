/*
 * Turns a run state into text spelled exactly like its enumerator, through a switch that has no
 * default.
 */
#include "game/flow/GameState.h"

namespace game {

const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::gameReady:
            return "gameReady";
        case GameState::gameGuidance:
            return "gameGuidance";
        case GameState::gameRunning:
            return "gameRunning";
        case GameState::gameWin:
            return "gameWin";
        case GameState::gameOver:
            return "gameOver";
        case GameState::gameBossTime:
            return "gameBossTime";
        case GameState::gameObsTime:
            return "gameObsTime";
    }
    // Reached only by a value that is none of the enumerators, such as 7 cast to GameState.
    return "unknown";
}

}  // namespace game
