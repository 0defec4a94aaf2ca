/*
 * Repeats a box query of the "Enemy" layer each frame at the object's own position and rotation,
 * and skips it while no physics system is current.
 */
#include "game/combat/BossTimeCheck.h"

#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"

namespace game {

void BossTimeCheck::Update() {
    if (engine::PhysicsSystem* const physics = engine::PhysicsSystem::Current()) {
        const engine::Transform& self = transform();
        physics->OverlapBox(self.position(), bulletDetectionRange, self.rotation(),
                            engine::LayerMask::Of(engine::Layers::NameToLayer("Enemy")), found_);
    }
}

}  // namespace game
