/*
 * Keeps one process-wide table of layer names and looks layers up by name or number, with a linear
 * search over the 32 entries.
 */
#include "engine/physics/Layers.h"

#include <array>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

using NameTable = std::array<std::string, kLayerCount>;

NameTable DefaultNames() {
    NameTable names;
    names[0] = "Default";
    return names;
}

NameTable& Names() {
    // Built on the first call, so static initialisers elsewhere can use the names too.
    static NameTable names = DefaultNames();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) {
        return -1;
    }
    const NameTable& names = Names();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names[layer] == name) {
            return layer;
        }
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    // The view points into the table, so renaming the layer or calling Reset can leave it
    // dangling.
    return IsValidLayer(layer) ? std::string_view(Names()[layer]) : std::string_view();
}

bool Layers::SetName(int layer, std::string_view name) {
    if (!IsValidLayer(layer)) {
        spdlog::error("physics: cannot name layer {} \"{}\": layers are 0..{}", layer, name,
                      kLayerCount - 1);
        return false;
    }
    // An empty name gives -1 here, so several layers can be cleared.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        spdlog::error("physics: cannot name layer {} \"{}\": layer {} already has that name", layer,
                      name, existing);
        return false;
    }
    Names()[layer] = std::string(name);
    return true;
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            spdlog::error("physics: no layer is named \"{}\"; left out of the mask", name);
            continue;
        }
        mask = mask | LayerMask::Of(layer);
    }
    return mask;
}

void Layers::Reset() {
    Names() = DefaultNames();
}

}  // namespace engine
