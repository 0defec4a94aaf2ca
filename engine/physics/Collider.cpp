/*
 * Describes a collider as a physics proxy and moves it in and out of the current PhysicsSystem as
 * it is enabled, disabled or destroyed. A non-null system_ marks a joined collider, and the
 * system's Add and Remove set and clear it.
 */
#include "engine/physics/Collider.h"

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Shape Collider::ShapeIn(const glm::mat4& world) const {
    // Column lengths drop the sign: a column of (-2, 0, 0) gives a scale of 2.
    const glm::vec3 lossyScale(glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                               glm::length(glm::vec3(world[2])));
    return ScaledShape(lossyScale);
}

Pose Collider::PoseIn(const glm::mat4& world) const {
    return {PositionIn(world), transform().rotation() * ShapeRotation()};
}

ProxyDesc Collider::Describe() const {
    const glm::mat4& world = transform().localToWorldMatrix();
    ProxyDesc desc;
    desc.shape = ShapeIn(world);
    desc.pose = PoseIn(world);
    desc.layer = gameObject().layer();
    desc.isTrigger = isTrigger;
    return desc;
}

Aabb Collider::bounds() const {
    const ProxyDesc desc = Describe();
    // Repairs shape and pose as PhysicsWorld::Add does, so bounds match the proxy's.
    return BoundsOf(PlaceShape(SanitizedShape(desc.shape), SanitizedPose(desc.pose)));
}

void Collider::OnEnable() {
    if (system_) {
        return;  // already joined
    }
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) {
        spdlog::error("physics: no physics system exists; the collider on '{}' has no contacts",
                      gameObject().name());
        return;
    }
    system->Add(*this);
}

void Collider::OnDisable() {
    if (system_) {
        system_->Remove(*this);
    }
}

// After OnDisable, system_ is already null and this does nothing.
void Collider::OnDestroy() {
    if (system_) {
        system_->Remove(*this);
    }
}

}  // namespace engine
