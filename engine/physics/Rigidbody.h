#pragma once

#include <cstddef>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsSystem;

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // units/s^2 over the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // units/s, at once
};

// A minimal body: each physics step a non-kinematic body's velocity takes the accumulated force
// (and gravity when asked), then its transform moves by velocity x step. No rotation, no
// collision response.
class Rigidbody final : public Component {
public:
    glm::vec3 velocity{0.f};
    float mass = 1.f;
    float drag = 0.f;  // velocity loses drag x step of itself each step
    bool useGravity = false;
    bool isKinematic = false;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsSystem;

    void Integrate(float dt, const glm::vec3& gravity);
    float SafeMass();

    glm::vec3 force_{0.f};
    PhysicsSystem* system_ = nullptr;
    std::size_t listIndex_ = 0;
    bool reportedMass_ = false;
};

}  // namespace engine
