/*
 * Edits the symmetric layer table, one row of bits per layer.
 */
#include "engine/physics/LayerMatrix.h"

#include <spdlog/spdlog.h>

namespace engine {

void LayerMatrix::SetCollides(int a, int b, bool collides) {
    if (!IsValidLayer(a) || !IsValidLayer(b)) {
        spdlog::error("physics: layer pair ({}, {}) is outside 0..{}; matrix unchanged", a, b,
                      kLayerCount - 1);
        return;
    }
    const std::uint32_t bitB = 1u << static_cast<unsigned>(b);
    const std::uint32_t bitA = 1u << static_cast<unsigned>(a);
    // Both rows change together so Collides(a, b) equals Collides(b, a); when a equals b the
    // second write repeats the first.
    rows_[a] = collides ? rows_[a] | bitB : rows_[a] & ~bitB;
    rows_[b] = collides ? rows_[b] | bitA : rows_[b] & ~bitA;
}

}  // namespace engine
