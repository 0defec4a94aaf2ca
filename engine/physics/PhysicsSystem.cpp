/*
 * Mirrors live colliders into a PhysicsWorld and turns the contacts found there into trigger
 * callbacks. A step integrates bodies, syncs proxies, steps the world and dispatches its events,
 * in that order, so contacts reflect the movement of the same step. Proxy ids lead back to
 * colliders through bySlot_, or through retired_ once removed. The lists colliders_ and bodies_
 * hold raw pointers, so a component has to leave through Remove before it dies.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cmath>
#include <cstring>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsSystem* PhysicsSystem::current_ = nullptr;

PhysicsSystem::PhysicsSystem() {
    if (current_) {
        spdlog::error("physics: a physics system already exists; colliders keep joining that one");
        return;
    }
    current_ = this;
}

PhysicsSystem::~PhysicsSystem() {
    // Components may outlive the system: with system_ cleared, their later OnDisable or OnDestroy
    // does not call into it.
    for (Collider* collider : colliders_) {
        collider->system_ = nullptr;
        collider->proxy_ = ProxyId{};
    }
    for (Rigidbody* body : bodies_) {
        body->system_ = nullptr;
    }
    if (current_ == this) {
        current_ = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::Current() {
    return current_;
}

void PhysicsSystem::Add(Collider& collider) {
    ProxyDesc desc = collider.Describe();
    desc.userData = &collider;
    const ProxyId proxy = world_.Add(desc);
    if (bySlot_.size() <= proxy.index) {
        bySlot_.resize(proxy.index + 1);
    }
    bySlot_[proxy.index] = {proxy, Ref<Collider>(collider)};
    // A query finds at most one proxy a slot: sized with the slots, it never grows in a query.
    found_.reserve(bySlot_.capacity());

    collider.system_ = this;
    collider.proxy_ = proxy;
    collider.listIndex_ = colliders_.size();
    // Records what Describe has just read, so the next Sync finds no difference and leaves the
    // proxy alone until something is edited.
    collider.syncedVersion_ = collider.transform().version();
    collider.syncedTurnVersion_ = collider.transform().turnVersion();
    collider.syncedSize_ = collider.SizeFields();
    collider.syncedLinear_ = glm::mat3(collider.transform().localToWorldMatrix());
    collider.KeepCentreTerms(collider.transform().localToWorldMatrix());
    collider.syncedCenter_ = collider.center;
    collider.syncedRotation_ = collider.transform().rotation();
    collider.syncedLayer_ = collider.gameObject().layer();
    collider.syncedTrigger_ = collider.isTrigger;
    colliders_.push_back(&collider);
}

void PhysicsSystem::Remove(Collider& collider) {
    world_.Remove(collider.proxy_);
    Registration& registration = bySlot_[collider.proxy_.index];
    // Kept under the old id, because the pair's Exit comes out of a later world step, when the
    // slot may already belong to another collider.
    retired_.push_back(registration);
    registration = Registration{};

    // Swap-and-pop: the last collider takes the freed place and its listIndex_ follows. If the
    // removed collider is itself the last, the assignments change nothing. The order of colliders_
    // is therefore not stable.
    Collider* last = colliders_.back();
    colliders_[collider.listIndex_] = last;
    last->listIndex_ = collider.listIndex_;
    colliders_.pop_back();
    collider.system_ = nullptr;
    collider.proxy_ = ProxyId{};
}

void PhysicsSystem::Add(Rigidbody& body) {
    body.system_ = this;
    body.listIndex_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsSystem::Remove(Rigidbody& body) {
    Rigidbody* last = bodies_.back();
    bodies_[body.listIndex_] = last;
    last->listIndex_ = body.listIndex_;
    bodies_.pop_back();
    body.system_ = nullptr;
}

void PhysicsSystem::Step(float dt) {
    // A nested step would replace the event list that Dispatch is still iterating over.
    if (stepping_) {
        spdlog::error("physics: Step called from inside a trigger callback; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0.f) {
        spdlog::error("physics: step time {} is not a non-negative number; step skipped", dt);
        return;
    }
    stepping_ = true;
    Integrate(dt);
    SyncColliders();
    // Entries present now get their Exit from the world step below and can go afterwards. With 3
    // entries here and 2 more added by callbacks, the first 3 are erased and the 2 wait for the
    // next step.
    const std::size_t retiredBeforeStep = retired_.size();
    world_.Step();
    Dispatch();
    // Colliders removed during the dispatch still have their Exit events ahead of them.
    retired_.erase(retired_.begin(),
                   retired_.begin() + static_cast<std::ptrdiff_t>(retiredBeforeStep));
    stepping_ = false;
}

void PhysicsSystem::Integrate(float dt) {
    for (Rigidbody* body : bodies_) {
        body->Integrate(dt, gravity);
    }
}

void PhysicsSystem::SyncColliders() {
    for (Collider* collider : colliders_) {
        Sync(*collider);
    }
}

namespace {

// Bitwise equality: cheaper than comparing float by float, and a field that compares unequal
// only by the sign of a zero is merely rebuilt to the same proxy.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void PhysicsSystem::Sync(Collider& collider) {
    const Transform& transform = collider.gameObject().transform();
    const unsigned version = transform.version();
    const glm::vec4 size = collider.SizeFields();
    const bool resized = !SameBits(size, collider.syncedSize_);
    // Cheap test for the common case of nothing having changed; the world matrix is fetched only
    // past it.
    if (version != collider.syncedVersion_ || resized ||
        !SameBits(collider.center, collider.syncedCenter_)) {
        const glm::mat4& world = transform.localToWorldMatrix();
        // While the transform's turn version stays, only the translation of its world matrix
        // has changed since the last sync (as below a scrolling parent): the proxy only moves.
        if (!resized && transform.turnVersion() == collider.syncedTurnVersion_) {
            // A new centre makes the kept terms stale, so they are rebuilt before PositionAt uses
            // them. With an identity rotation and scale, centre (1, 0, 0) and translation (5, 0,
            // 0) give (6, 0, 0).
            if (!SameBits(collider.center, collider.syncedCenter_)) {
                collider.KeepCentreTerms(world);
            }
            world_.SetPosition(collider.proxy_, collider.PositionAt(glm::vec3(world[3])));
        } else {
            SyncTurned(collider, world, resized);
        }
        collider.syncedVersion_ = version;
        collider.syncedSize_ = size;
        collider.syncedCenter_ = collider.center;
    }
    // Layer and trigger flag are compared apart from the version, since they can change while the
    // transform stands still.
    const int layer = collider.gameObject().layer();
    if (layer != collider.syncedLayer_) {
        world_.SetLayer(collider.proxy_, layer);
        collider.syncedLayer_ = layer;
    }
    if (collider.isTrigger != collider.syncedTrigger_) {
        world_.SetTrigger(collider.proxy_, collider.isTrigger);
        collider.syncedTrigger_ = collider.isTrigger;
    }
}

void PhysicsSystem::SyncTurned(Collider& collider, const glm::mat4& world, bool resized) {
    // The shape is sized again only when rotation, scale or the size fields have changed, and
    // the proxy is turned only when the transform's rotation (or a capsule's direction) has.
    const glm::mat3 linear(world);
    Shape shape;
    bool reshaped = false;
    if (resized || !SameBits(linear, collider.syncedLinear_)) {
        shape = collider.ShapeIn(world);
        // A pure turn changes the linear part but may leave the lossy scale as it was; comparing
        // with the stored shape then avoids a needless reshape.
        reshaped = !(world_.Find(collider.proxy_)->shape == shape);
        collider.syncedLinear_ = linear;
    }
    const Transform& transform = collider.transform();
    const glm::quat rotation = transform.rotation();
    // A resize counts as a turn because the size fields include a capsule's direction, which
    // changes ShapeRotation while the transform's own rotation stays.
    if (resized || !SameBits(rotation, collider.syncedRotation_)) {
        const Pose pose = collider.PoseIn(world);
        if (reshaped) {
            world_.SetShapeAndPose(collider.proxy_, shape, pose.position, pose.rotation);
        } else {
            world_.SetPose(collider.proxy_, pose.position, pose.rotation);
        }
        collider.syncedRotation_ = rotation;
    } else {
        if (reshaped) {
            world_.SetShape(collider.proxy_, shape);
        }
        world_.SetPosition(collider.proxy_, collider.PositionIn(world));
    }
    // Both must be renewed here, or the next plain move in Sync would add its translation to terms
    // of the old rotation and scale.
    collider.syncedTurnVersion_ = transform.turnVersion();
    collider.KeepCentreTerms(world);
}

Collider* PhysicsSystem::Resolve(ProxyId proxy) const {
    // Comparing the whole id, generation included, keeps an old id from finding a newer collider
    // in the same slot.
    if (proxy.index < bySlot_.size() && bySlot_[proxy.index].proxy == proxy) {
        return bySlot_[proxy.index].collider.Get();
    }
    for (const Registration& registration : retired_) {
        if (registration.proxy == proxy) {
            return registration.collider.Get();
        }
    }
    return nullptr;
}

namespace {

// Calls the trigger callback on every live component of `self`'s object, while `other` lives.
void Notify(Collider& self, Collider& other, ContactEventType type) {
    // A callback may destroy the other collider, so the reference is tested before each component,
    // and the rest are skipped once it is gone.
    const Ref<Collider> otherRef(other);
    self.gameObject().ForEachLiveComponent([&](Component& component) {
        if (!otherRef) {
            return;
        }
        if (type == ContactEventType::Enter) {
            component.OnTriggerEnter(other);
        } else {
            component.OnTriggerExit(other);
        }
    });
}

}  // namespace

void PhysicsSystem::Dispatch() {
    // Both lists the swap below trades hold at most every Enter event.
    droppingEnters_.reserve(world_.eventCapacity());
    droppedEnters_.reserve(world_.eventCapacity());
    for (const ContactEvent& event : world_.events()) {
        const bool enter = event.type == ContactEventType::Enter;
        // Looks in the previous dispatch's list; pairs dropped in this one go to droppingEnters_
        // until the swap at the end.
        if (!enter && WasDropped(event.pair)) {
            continue;
        }
        Collider* a = Resolve(event.pair.a);
        Collider* b = Resolve(event.pair.b);
        if (!a || !b) {
            continue;  // destroyed
        }
        // Suppose visitors V and W enter volume T in one step and V's callback disables T. W's
        // Enter still resolves T through retired_, but T's proxy_ no longer matches, so the pair
        // is dropped. At the next step V gets its Exit and W's is skipped. A collider disabled and
        // enabled again has a new id and is caught the same way.
        if (enter && (a->proxy_ != event.pair.a || b->proxy_ != event.pair.b)) {
            droppingEnters_.push_back(event.pair);  // disabled earlier in this dispatch
            continue;
        }
        const Ref<Collider> keepA(a);
        const Ref<Collider> keepB(b);
        Notify(*a, *b, event.type);
        // The first round of callbacks may have destroyed either collider, so both are checked
        // before the roles are swapped.
        if (keepA && keepB) {
            Notify(*b, *a, event.type);
        }
    }
    // This dispatch's drops become the list the next one checks; the older list is emptied but
    // keeps its memory.
    droppedEnters_.swap(droppingEnters_);
    droppingEnters_.clear();
}

bool PhysicsSystem::WasDropped(const ContactPair& pair) const {
    for (const ContactPair& dropped : droppedEnters_) {
        if (dropped.SameProxies(pair)) {
            return true;
        }
    }
    return false;
}

void PhysicsSystem::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                               const glm::quat& rotation, LayerMask mask,
                               std::vector<Collider*>& out) {
    // Lets the query see transforms and fields edited since the last step, without waiting for the
    // next one.
    SyncColliders();
    world_.OverlapBox(centre, halfExtents, rotation, mask, found_);
    out.clear();
    out.reserve(found_.size());
    for (const ProxyId proxy : found_) {
        if (Collider* collider = Resolve(proxy)) {
            out.push_back(collider);
        }
    }
}

}  // namespace engine
