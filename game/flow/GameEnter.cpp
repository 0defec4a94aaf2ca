/*
 * Calls InitDefault in Awake, ahead of the asynchronous Lobby load begun in Start.
 */
#include "game/flow/GameEnter.h"

#include "engine/core/Runtime.h"
#include "game/data/GameData.h"

namespace game {

void GameEnter::Awake() {
    GameData::InitDefault();
}

void GameEnter::Start() {
    runtime().LoadSceneAsync("Lobby");
}

}  // namespace game
