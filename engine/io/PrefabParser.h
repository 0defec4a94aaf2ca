#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/io/Prefab.h"

namespace engine {

class ComponentRegistry;

// Reads a template (one root, node 0) into nodes; rootName names the root when the JSON does
// not. False with error set to "JSON path: reason".
bool ParseTemplateNodes(const nlohmann::json& json, std::string_view rootName,
                        const ComponentRegistry& registry, std::vector<PrefabNode>& nodes,
                        std::string& error);

// Reads a scene, { "objects": [ node, ... ] }, into nodes with one root per object. Object
// references are paths from the scene's top: "Canvas/Panel" is the child Panel of the root object
// Canvas.
bool ParseSceneNodes(const nlohmann::json& json, const ComponentRegistry& registry,
                     std::vector<PrefabNode>& nodes, std::string& error);

}  // namespace engine
