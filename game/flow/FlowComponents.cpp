/*
 * Registers three flow components with the engine's registry under string names and ties their
 * fields to member pointers. The compiler checks the member pointers but not the strings, so
 * renaming a member does not change its registered name.
 */
#include "game/flow/FlowComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "game/flow/GameEnter.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSceneManager.h"

namespace game {

// GameEnter is registered without fields. The strings match their members letter for letter,
// "fowardSpeed" included.
void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameEnter>("GameEnter");
    registry.Register<GameSceneManager>("GameSceneManager")
        .Field("roadPrefab", &GameSceneManager::roadPrefab)
        .Field("doorPrefab", &GameSceneManager::doorPrefab)
        .Field("obsPrefab", &GameSceneManager::obsPrefab)
        .Field("playerPrefab", &GameSceneManager::playerPrefab)
        .Field("followCamera", &GameSceneManager::followCamera);
    registry.Register<GameManager>("GameManager")
        .Field("fowardSpeed", &GameManager::fowardSpeed)
        .Field("playerShootAtkSpeed", &GameManager::playerShootAtkSpeed)
        .Field("adNotLoadTips", &GameManager::adNotLoadTips)
        .Field("isDebug", &GameManager::isDebug);
}

}  // namespace game
