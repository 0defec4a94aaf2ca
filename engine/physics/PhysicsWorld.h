#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Aabb.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/ProxyId.h"
#include "engine/physics/Shape.h"
#include "engine/physics/SortAndSweep.h"

namespace engine {

// What a proxy is: its shape, where it is, and how it filters.
struct ProxyDesc {
    Shape shape;
    Pose pose;
    int layer = 0;  // 0..31
    bool isTrigger = false;
    bool enabled = true;
    void* userData = nullptr;
};

// Overlap detection between proxies, with no dynamics. A pair of proxies is in contact when both
// are enabled, at least one is a trigger, the layer matrix allows their layers, and their shapes
// overlap (touching counts). Step() compares the contacts with those of the previous step and
// reports Exit events, then Enter events, each in the order of the pairs (lower slot index
// first). A proxy disabled or removed while in contact gets its Exit events at the next Step.
// Steady-state steps allocate nothing.
class PhysicsWorld {
public:
    ProxyId Add(const ProxyDesc& desc);
    // False (logged) for an id that is not alive.
    bool Remove(ProxyId id);
    bool IsValid(ProxyId id) const;
    // The proxy's current description, or null for an id that is not alive.
    const ProxyDesc* Find(ProxyId id) const;
    std::size_t size() const { return liveCount_; }

    // Setters log and ignore an id that is not alive.
    void SetPose(ProxyId id, const glm::vec3& position, const glm::quat& rotation);
    // Moves the proxy without turning it.
    void SetPosition(ProxyId id, const glm::vec3& position);
    void SetShape(ProxyId id, const Shape& shape);
    // SetShape then SetPose, with the proxy placed once.
    void SetShapeAndPose(ProxyId id, const Shape& shape, const glm::vec3& position,
                         const glm::quat& rotation);
    void SetLayer(ProxyId id, int layer);
    void SetTrigger(ProxyId id, bool isTrigger);
    void SetEnabled(ProxyId id, bool enabled);
    void SetUserData(ProxyId id, void* userData);

    LayerMatrix& collisionMatrix() { return matrix_; }
    const LayerMatrix& collisionMatrix() const { return matrix_; }

    void Step();
    // The events of the last Step.
    std::span<const ContactEvent> events() const { return events_; }
    // Room the event list holds; it grows only when the contacts do.
    std::size_t eventCapacity() const { return events_.capacity(); }
    // The pairs in contact as of the last Step, sorted.
    std::span<const ContactPair> contacts() const { return contacts_; }

    // Enabled proxies on a layer in `mask` whose shapes overlap the box, triggers included, in
    // slot order. Replaces the contents of `out`; reuse it to avoid allocating.
    void OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                    const glm::quat& rotation, LayerMask mask, std::vector<ProxyId>& out) const;

private:
    struct Slot {
        ProxyDesc desc;
        WorldShape placed;
        glm::vec3 boundsExtent{0.f};  // of placed, kept for moves that do not turn it
        std::uint32_t generation = 0;
        bool alive = false;
    };

    // Filter word of a slot for the broadphase: layer in the low bits, then the trigger flag.
    static constexpr std::uint32_t kLayerBits = 0x1fu;
    static constexpr std::uint32_t kTriggerBit = 0x20u;

    Slot* Live(ProxyId id, const char* action);
    [[gnu::cold]] static void ReportMissing(ProxyId id, const char* action);
    // SetPosition for a dead id or a position that is not finite.
    [[gnu::cold]] void SetUnusualPosition(ProxyId id, const glm::vec3& position);
    void Place(std::uint32_t index);
    // Sets the pose of a live slot and places it again; one that neither turns nor changed its
    // shape is only shifted.
    void Repose(std::uint32_t index, const glm::vec3& position, const glm::quat& rotation,
                bool reshaped);
    // Moves a slot whose rotation stays; the axes and the bounds' extent stay as they are.
    void Shift(std::uint32_t index, const glm::vec3& position);
    void UpdateFilter(std::uint32_t index);
    void FindContacts();
    void EmitEvents();

    std::vector<Slot> slots_;
    // By slot index, kept in step with the slots.
    std::vector<Aabb> bounds_;
    std::vector<std::uint32_t> filters_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveCount_ = 0;
    SortAndSweep broadphase_;  // the enabled proxies
    LayerMatrix matrix_;
    std::vector<ContactPair> contacts_;
    std::vector<ContactPair> previous_;
    std::vector<ContactEvent> events_;
};

// Inline: every move of every proxy checks its id.
inline bool PhysicsWorld::IsValid(ProxyId id) const {
    return id.index < slots_.size() && slots_[id.index].alive &&
           slots_[id.index].generation == id.generation;
}

inline PhysicsWorld::Slot* PhysicsWorld::Live(ProxyId id, const char* action) {
    if (IsValid(id)) [[likely]] {
        return &slots_[id.index];
    }
    ReportMissing(id, action);
    return nullptr;
}

// Inline: every collider under the scrolling road moves at every step.
inline void PhysicsWorld::SetPosition(ProxyId id, const glm::vec3& position) {
    if (IsValid(id) && IsFinitePosition(position)) [[likely]] {
        Shift(id.index, position);
    } else {
        SetUnusualPosition(id, position);
    }
}

inline void PhysicsWorld::Shift(std::uint32_t index, const glm::vec3& position) {
    Slot& slot = slots_[index];
    slot.desc.pose.position = position;
    slot.placed.centre = position;
    bounds_[index] = BoundsAround(position, slot.boundsExtent);
}

}  // namespace engine
