/*
 * Stores proxies in reusable slots, finds their contacts and reports how these differ from the
 * previous step's. An id pairs a slot index with a generation, and slots_, bounds_ and filters_
 * share that index. Edits repair their input and refresh the slot's placed shape, bounds or filter
 * at once, while contacts and events change only in Step. FindContacts must run before EmitEvents,
 * which compares the two sorted contact lists.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/physics/ShapeOverlap.h"

namespace engine {
namespace {

int SanitizedLayer(int layer) {
    // UpdateFilter packs the layer beside the trigger bit; a layer of -1 would set every bit and
    // make the proxy look like a trigger.
    if (IsValidLayer(layer)) {
        return layer;
    }
    spdlog::error("physics: layer {} is outside 0..{}; using 0", layer, kLayerCount - 1);
    return 0;
}

// Calls f for every pair of `from` (sorted) that `in` (sorted) lacks.
template <class F>
void ForEachMissing(std::span<const ContactPair> from, std::span<const ContactPair> in,
                    const F& f) {
    // Walks both lists once, which works only because they share one order. For from {1, 3, 5} and
    // in {3, 4}, f gets 1 and 5.
    auto other = in.begin();
    for (const ContactPair& pair : from) {
        while (other != in.end() && *other < pair) {
            ++other;
        }
        if (other == in.end() || pair < *other) {
            f(pair);
        }
    }
}

}  // namespace

ProxyId PhysicsWorld::Add(const ProxyDesc& desc) {
    std::uint32_t index = 0;
    if (freeSlots_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        bounds_.emplace_back();
        filters_.emplace_back();
        // Room for a contact per slot in both lists (a step swaps them), made while proxies are
        // added: a step grows them only past that many contacts, not at each new largest count.
        contacts_.reserve(slots_.capacity());
        previous_.reserve(slots_.capacity());
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    // Taken after the vectors have grown, since growth can move the slots. The generation is left
    // as Remove set it.
    Slot& slot = slots_[index];
    slot.desc = desc;
    slot.desc.shape = SanitizedShape(desc.shape);
    slot.desc.pose = SanitizedPose(desc.pose);
    slot.desc.layer = SanitizedLayer(desc.layer);
    slot.alive = true;
    ++liveCount_;
    Place(index);
    UpdateFilter(index);
    if (slot.desc.enabled) {
        broadphase_.Insert(index);
    }
    return {index, slot.generation};
}

bool PhysicsWorld::Remove(ProxyId id) {
    Slot* slot = Live(id, "remove");
    if (!slot) {
        return false;
    }
    // Disabled proxies are not in the broadphase, so there is nothing to erase for them.
    if (slot->desc.enabled) {
        broadphase_.Erase(id.index);
    }
    slot->alive = false;
    slot->desc.userData = nullptr;
    // Makes every copy of the old id stale: after removing 4:1 the slot stands at generation 2,
    // and the next proxy placed there is 4:2. Old contacts stay listed, so the next step finds
    // them missing and emits their Exit.
    ++slot->generation;
    --liveCount_;
    freeSlots_.push_back(id.index);
    return true;
}

const ProxyDesc* PhysicsWorld::Find(ProxyId id) const {
    return IsValid(id) ? &slots_[id.index].desc : nullptr;
}

void PhysicsWorld::ReportMissing(ProxyId id, const char* action) {
    spdlog::error("physics: cannot {} proxy {}:{}: it does not exist (removed or never added)",
                  action, id.index, id.generation);
}

// Has to follow a change of shape or rotation, because the overlap tests read the placed shape and
// the bounds, not the description.
void PhysicsWorld::Place(std::uint32_t index) {
    Slot& slot = slots_[index];
    PlaceShape(slot.desc.shape, slot.desc.pose, slot.placed);
    slot.boundsExtent = BoundsExtentOf(slot.placed);
    bounds_[index] = BoundsAround(slot.placed.centre, slot.boundsExtent);
}

void PhysicsWorld::SetPose(ProxyId id, const glm::vec3& position, const glm::quat& rotation) {
    if (Live(id, "move")) {
        Repose(id.index, position, rotation, false);
    }
}

void PhysicsWorld::SetShapeAndPose(ProxyId id, const Shape& shape, const glm::vec3& position,
                                   const glm::quat& rotation) {
    if (Slot* slot = Live(id, "reshape")) {
        slot->desc.shape = SanitizedShape(shape);
        // Passing true forces a full placement even if the rotation is unchanged, and places once
        // for both edits.
        Repose(id.index, position, rotation, true);
    }
}

void PhysicsWorld::Repose(std::uint32_t index, const glm::vec3& position, const glm::quat& rotation,
                          bool reshaped) {
    Pose& pose = slots_[index].desc.pose;
    // A rotation holding NaN compares unequal even to itself, so it goes to the branch below that
    // checks and repairs the pose, as does a bad position.
    if (rotation == pose.rotation && IsSanePose({position, rotation})) {
        if (!reshaped) {
            Shift(index, position);  // moved without turning, as below a scrolling parent
            return;
        }
        pose.position = position;
    } else {
        pose.position = position;
        pose.rotation = rotation;
        if (!IsSanePose(pose)) {
            pose = RepairedPose(pose);
        }
    }
    Place(index);
}

void PhysicsWorld::SetUnusualPosition(ProxyId id, const glm::vec3& position) {
    if (Slot* slot = Live(id, "move")) {
        // The stored rotation is a sane one already: only the position needs repair.
        Shift(id.index, RepairedPose({position, slot->desc.pose.rotation}).position);
    }
}

void PhysicsWorld::SetShape(ProxyId id, const Shape& shape) {
    if (Slot* slot = Live(id, "reshape")) {
        slot->desc.shape = SanitizedShape(shape);
        Place(id.index);
    }
}

void PhysicsWorld::SetLayer(ProxyId id, int layer) {
    if (Slot* slot = Live(id, "set the layer of")) {
        slot->desc.layer = SanitizedLayer(layer);
        UpdateFilter(id.index);
    }
}

void PhysicsWorld::SetTrigger(ProxyId id, bool isTrigger) {
    if (Slot* slot = Live(id, "set the trigger flag of")) {
        slot->desc.isTrigger = isTrigger;
        UpdateFilter(id.index);
    }
}

void PhysicsWorld::SetEnabled(ProxyId id, bool enabled) {
    Slot* slot = Live(id, "enable or disable");
    // Skipping a repeated request keeps each Insert matched by one Erase.
    if (!slot || slot->desc.enabled == enabled) {
        return;
    }
    slot->desc.enabled = enabled;
    if (enabled) {
        broadphase_.Insert(id.index);
    } else {
        broadphase_.Erase(id.index);
    }
}

void PhysicsWorld::SetUserData(ProxyId id, void* userData) {
    if (Slot* slot = Live(id, "set the user data of")) {
        // Contacts already found keep the pointer they copied, so an Exit carries the user data
        // from the last step in which the pair touched.
        slot->desc.userData = userData;
    }
}

void PhysicsWorld::UpdateFilter(std::uint32_t index) {
    const ProxyDesc& desc = slots_[index].desc;
    filters_[index] = static_cast<std::uint32_t>(desc.layer) | (desc.isTrigger ? kTriggerBit : 0u);
}

void PhysicsWorld::Step() {
    FindContacts();
    EmitEvents();
}

void PhysicsWorld::FindContacts() {
    // Last step's contacts become the old list, and the older list's memory is reused for the new
    // one.
    previous_.swap(contacts_);
    contacts_.clear();
    broadphase_.Update(bounds_, filters_);
    const auto accept = [this](std::uint32_t a, std::uint32_t b) {
        // At least one of the two must be a trigger, so two solid proxies make no contact,
        // whatever the matrix says.
        return ((a | b) & kTriggerBit) != 0 &&
               matrix_.Collides(static_cast<int>(a & kLayerBits), static_cast<int>(b & kLayerBits));
    };
    broadphase_.ForEachOverlap(accept, [this](std::uint32_t first, std::uint32_t second) {
        const Slot& a = slots_[first];
        const Slot& b = slots_[second];
        if (!ShapesOverlap(a.placed, b.placed)) {
            return;
        }
        // A fixed order gives a pair the same key at each step; swapped ids would read as one
        // contact ending and another beginning.
        if (first < second) {
            contacts_.push_back(
                {{first, a.generation}, {second, b.generation}, a.desc.userData, b.desc.userData});
        } else {
            contacts_.push_back(
                {{second, b.generation}, {first, a.generation}, b.desc.userData, a.desc.userData});
        }
    });
    // ForEachMissing relies on this order, which also fixes the order of events.
    std::sort(contacts_.begin(), contacts_.end());
}

void PhysicsWorld::EmitEvents() {
    events_.clear();
    // At most every old contact ends and every new one begins: with room for both, the list
    // grows only when the contact lists do, never on a step that swaps many contacts at once.
    events_.reserve(previous_.capacity() + contacts_.capacity());
    // Exits are listed before Enters. With old contacts {A, B} and new ones {B, C}, the events are
    // Exit A and Enter C, and B gives none.
    ForEachMissing(previous_, contacts_, [this](const ContactPair& pair) {
        events_.push_back({ContactEventType::Exit, pair});
    });
    ForEachMissing(contacts_, previous_, [this](const ContactPair& pair) {
        events_.push_back({ContactEventType::Enter, pair});
    });
}

void PhysicsWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                              const glm::quat& rotation, LayerMask mask,
                              std::vector<ProxyId>& out) const {
    out.clear();
    const WorldShape query =
        PlaceShape(SanitizedShape(Shape::Box(halfExtents)), SanitizedPose({centre, rotation}));
    const Aabb queryBounds = BoundsOf(query);
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
        // Along the road first, from the packed bounds: most slots are ahead or behind, and
        // those are dropped without touching the slot itself.
        const Aabb& bounds = bounds_[index];
        // Strict comparisons keep touching boxes, in line with Aabb::Overlaps. For a query from z
        // 10 to 12, bounds ending at 9 are dropped and bounds ending at 10 stay.
        if (bounds.min.z > queryBounds.max.z || bounds.max.z < queryBounds.min.z) {
            continue;
        }
        const Slot& slot = slots_[index];
        // Removed slots keep their last bounds, hence the alive test. The mask alone selects
        // layers here; the collision matrix and trigger flags play no part.
        if (slot.alive && slot.desc.enabled && mask.Contains(slot.desc.layer) &&
            bounds.Overlaps(queryBounds) && ShapesOverlap(query, slot.placed)) {
            out.push_back({index, slot.generation});
        }
    }
}

}  // namespace engine
