#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// Names a proxy of a PhysicsWorld. Slots are recycled; the generation tells a removed proxy's id
// from the id of whatever took its slot later.
struct ProxyId {
    static constexpr std::uint32_t kNoIndex = ~0u;

    std::uint32_t index = kNoIndex;
    std::uint32_t generation = 0;

    bool IsNone() const { return index == kNoIndex; }
    friend auto operator<=>(const ProxyId&, const ProxyId&) = default;
};

}  // namespace engine
