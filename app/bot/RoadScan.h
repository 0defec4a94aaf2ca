#pragma once

#include <vector>

#include "app/bot/LanePlanner.h"

namespace engine {
class Collider;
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

    std::vector<engine::Collider*> hits_;
    std::vector<const void*> seen_;
};

}  // namespace app::bot
