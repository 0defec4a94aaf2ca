/*
 * Hands out copies of prefabs and takes them back, using two lookups. One maps a prefab to its
 * pool and the other maps a handed-out copy to the pool it came from, so a release needs only the
 * copy. The static functions check their input, find the current manager and forward to the
 * lower-case members that do the work. A prefab that was not warmed gets its pool on the first
 * spawn.
 */
#include "game/core/PoolManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"

namespace game {

namespace {

engine::Ref<PoolManager> instance;

PoolManager* Require(const char* operation) {
    PoolManager* const manager = instance.Get();
    if (!manager) {
        spdlog::error("PoolManager.{}: there is no pool manager in the scene", operation);
    }
    return manager;
}

}  // namespace

PoolManager* PoolManager::Instance() {
    return instance.Get();
}

void PoolManager::Awake() {
    instance = this;
}

void PoolManager::WarmPool(const engine::Prefab* prefab, int size, bool isActive) {
    if (!prefab) {
        spdlog::error("PoolManager.WarmPool: no template given");
        return;
    }
    if (PoolManager* const manager = Require("WarmPool")) {
        manager->warmPool(*prefab, size, isActive);
    }
}

engine::GameObject* PoolManager::SpawnObject(const engine::Prefab* prefab) {
    // glm::quat takes w first, so this is the identity rotation.
    return SpawnObject(prefab, glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
}

engine::GameObject* PoolManager::SpawnObject(const engine::Prefab* prefab,
                                             const glm::vec3& position, const glm::quat& rotation) {
    if (!prefab) {
        spdlog::error("PoolManager.SpawnObject: no template given");
        return nullptr;
    }
    PoolManager* const manager = Require("SpawnObject");
    return manager ? manager->spawnObject(*prefab, position, rotation) : nullptr;
}

void PoolManager::ReleaseObject(engine::Ref<engine::GameObject> clone) {
    engine::GameObject* const object = clone.Get();
    // An object that is already gone is ignored silently, so late callbacks may release without
    // checking first.
    if (!object) {
        return;
    }
    if (PoolManager* const manager = Require("ReleaseObject")) {
        manager->releaseObject(*object);
    }
}

void PoolManager::ReleaseOrDeactivate(engine::Ref<engine::GameObject> object) {
    engine::GameObject* const alive = object.Get();
    if (!alive) {
        return;
    }
    const PoolManager* const manager = Instance();
    // Asking first avoids the "No pool contains the object" warning for objects that were never
    // spawned here.
    if (manager && manager->handedOut(*alive)) {
        ReleaseObject(object);
    } else {
        alive->SetActive(false);
    }
}

void PoolManager::warmPool(const engine::Prefab& prefab, int size, bool isActive) {
    if (templateLookup.contains(&prefab)) {
        spdlog::error("Pool for prefab {} has already been created", prefab.name());
        return;
    }
    // The pool's constructor casts the size to an unsigned type to reserve space, where -1 would
    // become an enormous count. With zero the pool still exists and grows on demand.
    if (size < 0) {
        spdlog::error("PoolManager: cannot warm {} copies of {}; warming none", size,
                      prefab.name());
        size = 0;
    }
    const engine::Prefab* const source = &prefab;
    // Kept by the pool for later growth, so the prefab must outlive the pool. The captures also
    // have to fit the 32 bytes that the pool's Factory type allows.
    auto factory = [this, source, isActive]() -> engine::GameObject* {
        engine::GameObject& copy = InstantiateTemplate(*source);
        if (!isActive) {
            copy.SetActive(false);
        }
        return &copy;
    };
    templateLookup.emplace(&prefab, std::make_unique<Pool>(factory, size));
}

engine::GameObject* PoolManager::spawnObject(const engine::Prefab& prefab,
                                             const glm::vec3& position, const glm::quat& rotation) {
    if (!templateLookup.contains(&prefab)) {
        warmPool(prefab, 1, true);
    }
    Pool& pool = *templateLookup.at(&prefab);
    engine::GameObject* const clone = pool.GetItem();
    if (!clone) {
        return nullptr;
    }
    engine::Transform& transform = clone->transform();
    // The pose is set before activation, so a reused inactive copy is already in place when it
    // becomes active.
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    clone->SetActive(true);
    // The pool is held by unique_ptr, so this address stays valid when templateLookup grows.
    instanceLookup.insert_or_assign(PoolKey(*clone), &pool);
    return clone;
}

void PoolManager::releaseObject(engine::GameObject& clone) {
    const engine::Ref<engine::GameObject> alive(clone);
    // Deactivation comes first, while the copy still counts as used, so a spawn made from its
    // OnDisable cannot hand the same copy out again. It also means that an object from no pool is
    // deactivated before the warning.
    clone.SetActive(false);
    if (!alive) {
        return;  // its OnDisable destroyed it
    }
    // Looked up only after the callbacks have run, since they may change the table. A second
    // release of the same copy finds no entry and ends in the warning.
    const auto found = instanceLookup.find(PoolKey(clone));
    if (found == instanceLookup.end()) {
        spdlog::warn("No pool contains the object: {}", clone.name());
        return;
    }
    found->second->ReleaseItem(clone);
    instanceLookup.erase(found);
}

bool PoolManager::handedOut(const engine::GameObject& object) const {
    return instanceLookup.contains(PoolKey(object));
}

engine::GameObject& PoolManager::InstantiateTemplate(const engine::Prefab& prefab) {
    return engine::Instantiate(prefab, root.Get());
}

const PoolManager::Pool* PoolManager::PoolOf(const engine::Prefab& prefab) const {
    const auto found = templateLookup.find(&prefab);
    return found != templateLookup.end() ? found->second.get() : nullptr;
}

}  // namespace game
