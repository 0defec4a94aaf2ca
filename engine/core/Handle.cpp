#include "engine/core/Handle.h"

namespace engine {

// Odd generations are live, even ones are dead; slot 0 is never handed out so a default Id is null.
std::vector<std::uint32_t>& HandleTable::Generations() {
    static std::vector<std::uint32_t> generations{0};
    return generations;
}

std::vector<std::uint32_t>& HandleTable::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}

HandleTable::Id HandleTable::Acquire() {
    auto& generations = Generations();
    auto& free = FreeSlots();
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(generations.size());
        generations.push_back(0);
    }
    return {slot, ++generations[slot]};
}

void HandleTable::Release(Id id) {
    auto& generations = Generations();
    if (!IsAlive(id)) {
        return;
    }
    ++generations[id.slot];
    FreeSlots().push_back(id.slot);
}

}  // namespace engine
