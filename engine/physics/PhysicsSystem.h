#pragma once

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Rigidbody;

// The component layer over the physics world, one per runtime. Step(dt) integrates rigidbodies,
// brings every live collider's proxy up to date with its transform, finds the contacts and
// dispatches them: for each Enter (then Exit) event, OnTriggerEnter (OnTriggerExit) on every
// live component of both objects, each given the other's collider, in event order.
//
// Dispatch is safe against callbacks that disable, deactivate or destroy things: an Enter whose
// collider was disabled earlier in the same dispatch is dropped together with its Exit (so a
// volume switched off by its first visitor fires once), and a collider destroyed before its Exit
// could be delivered gets none (there is nothing left to pass to the other side).
class PhysicsSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system colliders and rigidbodies join when they are enabled; null when none exists.
    static PhysicsSystem* Current();

    void Step(float dt);

    // Live colliders on a layer in `mask` overlapping the box, triggers included, in proxy order.
    // Replaces the contents of `out`.
    void OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                    const glm::quat& rotation, LayerMask mask, std::vector<Collider*>& out);

    LayerMatrix& collisionMatrix() { return world_.collisionMatrix(); }
    const PhysicsWorld& world() const { return world_; }

    glm::vec3 gravity{0.f, -9.81f, 0.f};

private:
    friend class Collider;
    friend class Rigidbody;

    struct Registration {
        ProxyId proxy;
        Ref<Collider> collider;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    void Integrate(float dt);
    void SyncColliders();
    void Sync(Collider& collider);
    // The part of Sync for a collider whose transform has turned or been scaled, or whose size
    // fields changed, since its last sync; kept apart so that the common move stays short.
    [[gnu::noinline]] void SyncTurned(Collider& collider, const glm::mat4& world, bool resized);
    void Dispatch();
    bool WasDropped(const ContactPair& pair) const;
    Collider* Resolve(ProxyId proxy) const;

    static PhysicsSystem* current_;

    PhysicsWorld world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Registration> bySlot_;  // by proxy slot index
    // Colliders removed since their last dispatch, so that their Exit events still find them.
    std::vector<Registration> retired_;
    // Pairs whose Enter was dropped, so their Exit (always due at the next step) is dropped too:
    // those of the last dispatch, and those of the current one.
    std::vector<ContactPair> droppedEnters_;
    std::vector<ContactPair> droppingEnters_;
    std::vector<ProxyId> found_;
    bool stepping_ = false;
};

}  // namespace engine
