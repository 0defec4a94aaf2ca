#pragma once

namespace engine {

class ComponentRegistry;

// Registers Collider (abstract: isTrigger, center), BoxCollider (size), SphereCollider (radius),
// CapsuleCollider (radius, height, direction) and Rigidbody (mass, drag, useGravity, isKinematic,
// velocity) with their serialized fields.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
