/*
 * Slides and spins a hazard every frame and kills squad members on contact. Start has to store the
 * slide axis before Update runs, because Update rotates the same transform.
 */
#include "game/track/GearTool.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/track/TrackSpawn.h"

namespace game {

void GearTool::Start() {
    slideAxis_ = transform().right();
}

void GearTool::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& self = transform();
    if (isMove) {
        self.Translate(slideAxis_ * (static_cast<float>(direction) * speed * dt));
        const float x = self.position().x;
        // Each bound sets a fixed direction instead of flipping the sign, so a saw still outside
        // after one step does not turn round again.
        if (x < leftBound) {
            direction = 1;
        } else if (x > rightBound) {
            direction = -1;
        }
    }
    if (isRo) {
        // The half factor makes an angle of 180 a spin of 90 degrees per second.
        const float degrees = angle * 0.5f * dt;
        self.SetLocalRotation(self.localRotation() *
                              glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)));
    }
}

void GearTool::OnTriggerEnter(engine::Collider& other) {
    if (IsSquadProbe(other)) {
        KillSquadMember(other);
    }
}

}  // namespace game
