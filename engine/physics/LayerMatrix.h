#pragma once

#include <array>
#include <cstdint>

#include "engine/physics/LayerMask.h"

namespace engine {

// Which pairs of layers may touch; symmetric, everything allowed at first.
class LayerMatrix {
public:
    LayerMatrix() { rows_.fill(~0u); }

    // False for a layer outside 0..31.
    bool Collides(int a, int b) const {
        return IsValidLayer(a) && IsValidLayer(b) && ((rows_[a] >> b) & 1u) != 0;
    }
    LayerMask MaskOf(int layer) const { return {IsValidLayer(layer) ? rows_[layer] : 0u}; }
    // Logs and ignores a layer outside 0..31.
    void SetCollides(int a, int b, bool collides);
    void Reset() { rows_.fill(~0u); }

private:
    std::array<std::uint32_t, kLayerCount> rows_;
};

}  // namespace engine
