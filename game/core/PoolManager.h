#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/ObjectPool.h"

namespace engine {
class Prefab;
}

namespace game {

// One pool of copies per object template, so that objects that come and go many times a run are
// made once and reused. The play scene holds one; the static operations act on the one created
// last and log an error when there is none.
class PoolManager final : public engine::Component {
public:
    template <class T>
    using ObjectPool = game::ObjectPool<T>;
    template <class T>
    using ObjectPoolContainer = game::ObjectPoolContainer<T>;
    using Pool = ObjectPool<engine::GameObject>;

    static PoolManager* Instance();

    // Makes `size` copies now; inactive unless isActive. A template warmed twice is refused.
    static void WarmPool(const engine::Prefab* prefab, int size, bool isActive);
    // A copy at the origin with no rotation; null only when prefab is null or no manager exists.
    static engine::GameObject* SpawnObject(const engine::Prefab* prefab);
    static engine::GameObject* SpawnObject(const engine::Prefab* prefab, const glm::vec3& position,
                                           const glm::quat& rotation);
    // Deactivates the copy and gives it back to its pool. A copy keeps its parent and pose.
    static void ReleaseObject(engine::Ref<engine::GameObject> clone);
    // Gives a pooled copy back like ReleaseObject; an object no pool handed out (such as a unit
    // placed in a level, which stays with its level) is only deactivated.
    static void ReleaseOrDeactivate(engine::Ref<engine::GameObject> object);

    void Awake() override;

    void warmPool(const engine::Prefab& prefab, int size, bool isActive);
    engine::GameObject* spawnObject(const engine::Prefab& prefab, const glm::vec3& position,
                                    const glm::quat& rotation);
    void releaseObject(engine::GameObject& clone);
    bool handedOut(const engine::GameObject& object) const;
    engine::GameObject& InstantiateTemplate(const engine::Prefab& prefab);

    // Null when the template has no pool yet.
    const Pool* PoolOf(const engine::Prefab& prefab) const;

    // Parent of new copies; the scene may leave it unset.
    engine::Ref<engine::Transform> root;

private:
    std::unordered_map<const engine::Prefab*, std::unique_ptr<Pool>> templateLookup;
    std::pmr::unsynchronized_pool_resource instanceNodes;  // reused: spawning does not allocate
    std::pmr::unordered_map<std::uint64_t, Pool*> instanceLookup{&instanceNodes};  // copy -> pool
};

}  // namespace game
