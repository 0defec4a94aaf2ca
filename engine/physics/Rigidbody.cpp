/*
 * Turns forces into motion, one step at a time. AddForce either changes the velocity at once or
 * adds to a running total, and Integrate spends that total on the velocity, clears it and moves
 * the transform. Enabling a body joins it to the current PhysicsSystem, and disabling takes it
 * out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!IsFinite(force)) {
        spdlog::error("physics: ignored a non-finite force on '{}'", gameObject().name());
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Scaled by mass because Integrate divides by it: acceleration 3 on mass 2 stores 6,
            // and 6 / 2 gives 3 back.
            force_ += force * SafeMass();
            break;
        case ForceMode::Impulse:
            velocity += force / SafeMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

float Rigidbody::SafeMass() {
    if (std::isfinite(mass) && mass > 0.f) {
        return mass;
    }
    // Later calls still fall back to 1 but log nothing.
    if (!reportedMass_) {
        spdlog::error("physics: rigidbody on '{}' has mass {}; using 1", gameObject().name(), mass);
        reportedMass_ = true;
    }
    return 1.f;
}

void Rigidbody::Integrate(float dt, const glm::vec3& gravity) {
    const glm::vec3 force = force_;
    // Cleared before the kinematic exit, so forces added to a kinematic body do not pile up and
    // act later.
    force_ = glm::vec3(0.f);
    if (isKinematic) {
        return;
    }
    velocity += (force / SafeMass() + (useGravity ? gravity : glm::vec3(0.f))) * dt;
    if (drag > 0.f) {
        // Without the floor, drag 4 with a step of 0.5 would give a factor of -1 and reverse the
        // body; it stops instead.
        velocity *= std::max(0.f, 1.f - drag * dt);
    }
    if (!IsFinite(velocity)) {
        spdlog::error("physics: rigidbody on '{}' reached a non-finite velocity; stopped it",
                      gameObject().name());
        velocity = glm::vec3(0.f);
    }
    if (velocity != glm::vec3(0.f)) {
        Transform& t = transform();
        t.SetPosition(t.position() + velocity * dt);
    }
}

void Rigidbody::OnEnable() {
    if (system_) {
        return;  // already joined
    }
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) {
        spdlog::error("physics: no physics system exists; the rigidbody on '{}' will not move",
                      gameObject().name());
        return;
    }
    system->Add(*this);
}

void Rigidbody::OnDisable() {
    // Forces gathered before disabling must not act after a later enable.
    force_ = glm::vec3(0.f);
    if (system_) {
        system_->Remove(*this);
    }
}

}  // namespace engine
