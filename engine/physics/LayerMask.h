#pragma once

#include <cstdint>

namespace engine {

inline constexpr int kLayerCount = 32;

inline constexpr bool IsValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

// A set of layers, one bit each.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask None() { return {0u}; }
    // The mask of one layer; empty for a layer outside 0..31.
    static constexpr LayerMask Of(int layer) {
        return {IsValidLayer(layer) ? 1u << static_cast<unsigned>(layer) : 0u};
    }

    constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
