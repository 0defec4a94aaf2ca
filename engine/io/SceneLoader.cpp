/*
 * Turns scene files into live objects in two stages. A name is resolved through the aliases to a
 * file, which is parsed once into a list of nodes and cached; each build then creates new objects
 * from that list and wakes them. Names pass a path check before they are used to reach a file.
 */
#include "engine/io/SceneLoader.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/PrefabBuild.h"
#include "engine/io/PrefabFile.h"
#include "engine/io/PrefabParser.h"
#include "engine/io/Resources.h"

namespace engine {

JsonSceneSource::JsonSceneSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

void JsonSceneSource::AddAlias(std::string name, std::string target) {
    aliases_[std::move(name)] = std::move(target);
}

std::filesystem::path JsonSceneSource::File(const std::string& name) const {
    const std::filesystem::path folder =
        folder_.empty() ? Resources::contentRoot() / "scenes" : folder_;
    // Aliases are followed one step only: with a to b and b to c, asking for a opens b.json.
    const auto alias = aliases_.find(name);
    return folder / ((alias != aliases_.end() ? alias->second : name) + ".json");
}

bool JsonSceneSource::Exists(const std::string& name) const {
    std::error_code ec;
    return Resources::CheckPath(name).empty() && std::filesystem::is_regular_file(File(name), ec);
}

const std::vector<PrefabNode>* JsonSceneSource::Compiled(const std::string& name) {
    if (const std::string reason = Resources::CheckPath(name); !reason.empty()) {
        spdlog::error("scenes: refused scene name \"{}\": {}", name, reason);
        return nullptr;
    }
    const std::filesystem::path file = File(name);
    // Keyed by file path, so an alias and its target share one entry.
    if (const auto it = compiled_.find(file.string()); it != compiled_.end()) {
        return &it->second;
    }
    nlohmann::json json;
    std::string error;
    std::vector<PrefabNode> nodes;
    if (!ReadContentJson(file, json, error) ||
        !ParseSceneNodes(json, ComponentRegistry::Global(), nodes, error)) {
        spdlog::error("scenes: cannot load scene \"{}\": {}: {}", name, file.string(), error);
        return nullptr;
    }
    // Only successes are stored, so a scene that failed is read again next time. std::map keeps
    // its elements in place, so the returned pointer survives later insertions.
    return &compiled_.emplace(file.string(), std::move(nodes)).first->second;
}

bool JsonSceneSource::Build(const std::string& name) {
    const std::vector<PrefabNode>* nodes = Compiled(name);
    if (!nodes) {
        return false;
    }
    Runtime& runtime = Runtime::Current();
    std::vector<GameObject*> objects;
    BuildUnderConstruction(runtime, *nodes, nullptr, objects);
    // Waking a root may create or destroy objects, so the roots are held by handle.
    std::vector<Ref<GameObject>> roots;
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        // A negative parent marks a root. objects runs parallel to the nodes, so index i names the
        // same item in both.
        if ((*nodes)[i].parent < 0) {
            roots.emplace_back(objects[i]);
        }
    }
    for (const Ref<GameObject>& root : roots) {
        // Get gives null for a root destroyed while an earlier one was waking, and that root is
        // skipped.
        if (GameObject* object = root.Get()) {
            runtime.EndConstruction(*object);
        }
    }
    return true;
}

}  // namespace engine
