#pragma once

#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsSystem;

// Base of the box, sphere and capsule colliders. While live (enabled on an active object) it has
// a proxy in the physics system's world, kept in step with its transform (lossy scale folded
// in), its fields and its object's layer at every physics step. The fields are plain data, as
// templates write them; edits are picked up at the next step.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.f};  // in the object's local space

    // The proxy in the physics world; none while the collider is not live.
    ProxyId proxy() const { return proxy_; }
    // The collider's proxy description as its transform and fields stand now.
    ProxyDesc Describe() const;
    // World-space bounds as its transform and fields stand now.
    Aabb bounds() const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider() = default;

    // The shape in its own frame with the object's lossy scale folded in.
    virtual Shape ScaledShape(const glm::vec3& lossyScale) const = 0;
    // The shape frame's rotation relative to the object (capsules lying along X or Z).
    virtual glm::quat ShapeRotation() const { return glm::quat(1.f, 0.f, 0.f, 0.f); }
    // The type's own size fields, packed so that a step can notice edits cheaply.
    virtual glm::vec4 SizeFields() const = 0;

private:
    friend class PhysicsSystem;

    // The parts of Describe for a given world matrix of the transform.
    Shape ShapeIn(const glm::mat4& world) const;
    Pose PoseIn(const glm::mat4& world) const;
    // world * (center, 1) without its w row, summed in the same order as the full product.
    glm::vec3 PositionIn(const glm::mat4& world) const {
        return (glm::vec3(world[0]) * center.x + glm::vec3(world[1]) * center.y) +
               (glm::vec3(world[2]) * center.z + glm::vec3(world[3]));
    }
    // The same sum from the terms that stay while the world matrix only moves.
    void KeepCentreTerms(const glm::mat4& world) {
        centreXY_ = glm::vec3(world[0]) * center.x + glm::vec3(world[1]) * center.y;
        centreZ_ = glm::vec3(world[2]) * center.z;
    }
    glm::vec3 PositionAt(const glm::vec3& translation) const {
        return centreXY_ + (centreZ_ + translation);
    }

    PhysicsSystem* system_ = nullptr;
    ProxyId proxy_;
    std::size_t listIndex_ = 0;
    // What the proxy was last built from.
    unsigned syncedVersion_ = 0;
    unsigned syncedTurnVersion_ = 0;
    glm::vec4 syncedSize_{0.f};
    glm::vec3 syncedCenter_{0.f};
    // Rotation and scale of the world matrix the shape was last sized with.
    glm::mat3 syncedLinear_{0.f};
    // The transform's world rotation the proxy was last turned with.
    glm::quat syncedRotation_{1.f, 0.f, 0.f, 0.f};
    // The centre's terms of PositionIn for the synced rotation, scale and centre.
    glm::vec3 centreXY_{0.f};
    glm::vec3 centreZ_{0.f};
    int syncedLayer_ = 0;
    bool syncedTrigger_ = false;
};

}  // namespace engine
