/*
 * Ties the serialized names of the physics components and their fields to the C++ types and
 * members they stand for.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // Holds the two fields the shapes share; each shape below takes them through Inherit instead
    // of listing them again.
    registry.Register<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
    registry.Register<BoxCollider>("BoxCollider")
        .Inherit<Collider>()
        .Field("size", &BoxCollider::size);
    registry.Register<SphereCollider>("SphereCollider")
        .Inherit<Collider>()
        .Field("radius", &SphereCollider::radius);
    // The direction is bound as a plain int, so a value outside 0..2 can arrive here;
    // CapsuleCollider::ScaledShape logs it and uses Y.
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Inherit<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity);
}

}  // namespace engine
