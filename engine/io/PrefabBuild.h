#pragma once

#include <span>
#include <vector>

#include "engine/io/Prefab.h"

namespace engine {

class Runtime;

// Creates one object per node (roots under parent, or in the active scene) with their
// components and field values, all still under construction: the caller ends the construction of
// every root (objects[i] with nodes[i].parent < 0).
void BuildUnderConstruction(Runtime& runtime, std::span<const PrefabNode> nodes, Transform* parent,
                            std::vector<GameObject*>& objects);

}  // namespace engine
