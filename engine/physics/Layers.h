#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/physics/LayerMask.h"

namespace engine {

// The project's layer names: plain data, set from content at start-up. Layer 0 is "Default".
class Layers {
public:
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one outside 0..31.
    static std::string_view LayerToName(int layer);
    // Names a layer; an empty name clears it. Refuses (logged) a layer outside 0..31 or a name
    // another layer already has.
    static bool SetName(int layer, std::string_view name);
    // The mask of the named layers; an unknown name is logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Back to only "Default".
    static void Reset();
};

}  // namespace engine
