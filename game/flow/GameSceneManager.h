#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

namespace game {

// Scene holder of the road, gate, obstacle and squad templates and the follow camera. The first
// one created is kept; a copy that a reloaded scene brings destroys itself.
class GameSceneManager final : public engine::Component {
public:
    static GameSceneManager* Instance() { return instance_.Get(); }

    void Awake() override;

    const engine::Prefab* roadPrefab = nullptr;
    const engine::Prefab* doorPrefab = nullptr;
    const engine::Prefab* obsPrefab = nullptr;
    const engine::Prefab* playerPrefab = nullptr;
    engine::Ref<engine::GameObject> followCamera;

private:
    inline static engine::Ref<GameSceneManager> instance_;
};

}  // namespace game
