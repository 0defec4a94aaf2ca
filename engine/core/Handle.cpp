/*
 * Hands out object slots, reusing freed ones first, and steps a slot's generation on both acquire
 * and release.
 */
#include "engine/core/Handle.h"

namespace engine {

HandleTable::Id HandleTable::Acquire() {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(generations_.size());
        generations_.push_back(0);
    }
    // A fresh slot goes from 0 to 1 and is live; release makes it 2 and reuse 3, so an id holding
    // 1 never matches again.
    return {slot, ++generations_[slot]};
}

void HandleTable::Release(Id id) {
    if (!IsAlive(id)) {
        return;
    }
    ++generations_[id.slot];
    freeSlots_.push_back(id.slot);
}

}  // namespace engine
