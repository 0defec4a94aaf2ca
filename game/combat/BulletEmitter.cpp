/*
 * Fires a fan of bullet copies on a key press, spread evenly over angle degrees around the
 * emitter's own roll. Update only watches the key; Fire does the checks, the spawning and the
 * launch, so it can also be called directly.
 */
#include "game/combat/BulletEmitter.h"

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"

namespace game {

void BulletEmitter::Update() {
    if (runtime().input().GetKeyDown(engine::Key::kSpace)) {
        Fire();
    }
}

void BulletEmitter::Fire() {
    if (!bullet) {
        spdlog::error("BulletEmitter on '{}': no bullet template to fire", gameObject().name());
        return;
    }
    if (numberOfBullets <= 0) {
        return;
    }
    const engine::Transform& self = transform();
    const glm::vec3 euler = self.eulerAngles();
    // A single bullet flies at the fan's start angle.
    const float step = numberOfBullets > 1 ? angle / static_cast<float>(numberOfBullets - 1) : 0.f;
    for (int i = 0; i < numberOfBullets; ++i) {
        // Ten bullets over 30 degrees are 30 / 9, about 3.33 degrees, apart and run from 15 below
        // the emitter's roll to 15 above it.
        const float roll = euler.z - angle / 2.f + step * static_cast<float>(i);
        const glm::quat rotation(glm::radians(glm::vec3(euler.x, euler.y, roll)));
        engine::GameObject& copy = engine::Instantiate(*bullet, self.position(), rotation);
        // The copy's right axis already includes its roll, which is what spreads the velocities; a
        // copy without a Rigidbody is given none.
        if (engine::Rigidbody* const body = copy.GetComponent<engine::Rigidbody>()) {
            body->velocity = copy.transform().right() * bulletSpeed;
        }
    }
}

}  // namespace game
