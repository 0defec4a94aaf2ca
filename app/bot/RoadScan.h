#pragma once

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "app/bot/LanePlanner.h"

namespace engine {
class Collider;
class Component;
class GameObject;
class PhysicsSystem;
}  // namespace engine

namespace app::bot {

// Reads the road ahead of the squad out of the physics world, as a player reads the screen: every
// live collider in a box in front of the squad, told apart by the road piece it belongs to.
class RoadScan {
public:
    // Replaces `out` with what lies between squadZ and squadZ + depth, nearest first, with z
    // relative to the squad.
    void Scan(engine::PhysicsSystem& physics, float squadZ, float depth,
              std::vector<RoadThing>& out);

private:
    bool Classify(const engine::Collider& collider, RoadThing& thing);
    bool Seen(const void* piece);
    // The nearest T on the object or above it, as GetComponentInParent<T> finds it.
    template <class T>
    const T* InParent(const engine::GameObject& object);
    // The road-piece types (bits in the order of Classify's checks) a component's dynamic type
    // is, found by dynamic_cast once per type: most components on the way up are none of them.
    // Only types that may have subclasses are looked up this way.
    unsigned PiecesOf(const engine::Component& component);

    std::vector<engine::Collider*> hits_;
    std::vector<const void*> seen_;
    std::unordered_map<const std::type_info*, unsigned> pieceTypes_;
};

}  // namespace app::bot
