/*
 * Parses template JSON into a Prefab and builds live objects from its nodes. Both Instantiate
 * overloads build the whole tree under construction, take the first object as the root and then
 * end construction on it. They need at least one node, because the root is read from the front of
 * the list.
 */
#include "engine/io/Prefab.h"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/PrefabBuild.h"
#include "engine/io/PrefabParser.h"

namespace engine {

Prefab::Prefab(std::string path, std::vector<PrefabNode> nodes)
    : path_(std::move(path)), nodes_(std::move(nodes)) {}

Prefab::~Prefab() = default;

std::unique_ptr<Prefab> Prefab::FromJson(const nlohmann::json& json, std::string path,
                                         std::string* error) {
    // The fallback root name is the last path segment: "Weapons/Rifle" gives "Rifle", and a path
    // without a slash is used whole.
    const std::size_t slash = path.rfind('/');
    const std::string rootName = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<PrefabNode> nodes;
    std::string reason;
    if (!ParseTemplateNodes(json, rootName, ComponentRegistry::Global(), nodes, reason)) {
        if (error) {
            *error = std::move(reason);
        }
        return nullptr;
    }
    return std::make_unique<Prefab>(std::move(path), std::move(nodes));
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    // A parent decides the runtime, so the new objects join the tree they hang under even when
    // another runtime is current.
    Runtime& runtime = parent ? parent->runtime() : Runtime::Current();
    std::vector<GameObject*> objects;
    BuildUnderConstruction(runtime, prefab.nodes(), parent, objects);
    GameObject& root = *objects.front();
    runtime.EndConstruction(root);
    return root;
}

GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    Runtime& runtime = parent ? parent->runtime() : Runtime::Current();
    std::vector<GameObject*> objects;
    BuildUnderConstruction(runtime, prefab.nodes(), parent, objects);
    GameObject& root = *objects.front();
    // Replaces the root pose set by the build, and does so before construction ends so that Awake
    // and OnEnable see the final placement.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    runtime.EndConstruction(root);
    return root;
}

}  // namespace engine
