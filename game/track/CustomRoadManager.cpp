/*
 * Scrolls a road object against its own forward axis, at a speed read afresh from GameManager on
 * each fixed step. Setting bossTime holds the road still; StartGame clears it, so the road moves
 * again once the game is running.
 */
#include "game/track/CustomRoadManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/SceneInstance.h"
#include "game/flow/GameManager.h"

namespace game {

CustomRoadManager& CustomRoadManager::Instance() {
    return FindOrCreateInstance(_instance, "CustomRoadManager");
}

void CustomRoadManager::Awake() {
    DestroyIfDuplicate(*this, Instance());
}

void CustomRoadManager::OnDestroy() {
    // A duplicate being destroyed is not _instance and must leave the reference to the other
    // object alone.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void CustomRoadManager::StartGame() {
    bossTime = false;
    firstAddDoor = false;
    isEnd = false;
}

float CustomRoadManager::speed() const {
    return static_cast<float>(GameManager::Instance().fowardSpeed);
}

void CustomRoadManager::FixedUpdate() {
    if (GameManager::Instance().GameState != GameState::gameRunning || bossTime) {
        return;
    }
    engine::Transform& road = transform();
    // At speed 10 and a step of 0.02 the road moves 0.2 units.
    road.Translate(-road.forward() * (speed() * engine::Time::deltaTime()));
}

}  // namespace game
