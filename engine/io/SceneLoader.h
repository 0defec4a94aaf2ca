#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/io/Prefab.h"

namespace engine {

// Scenes from <folder>/NAME.json: { "objects": [ node, ... ] }, each node in the template format
// (see Prefab), object references written as paths from the scene's top ("Canvas/Panel").
// A scene is read once and kept; every Build makes fresh objects from it.
class JsonSceneSource final : public SceneSource {
public:
    // An empty folder means <content root>/scenes, looked up at each call.
    explicit JsonSceneSource(std::filesystem::path folder = {});

    // Makes the scene `name` another name of the scene `target` (same file, same objects).
    void AddAlias(std::string name, std::string target);

    bool Exists(const std::string& name) const override;
    // Creates the scene's objects in the active scene, waking them root by root once all exist
    // with their fields set. A scene that does not load builds nothing (logged) and returns false.
    bool Build(const std::string& name) override;

private:
    std::filesystem::path File(const std::string& name) const;
    const std::vector<PrefabNode>* Compiled(const std::string& name);

    std::filesystem::path folder_;
    std::map<std::string, std::string, std::less<>> aliases_;
    std::map<std::string, std::vector<PrefabNode>, std::less<>> compiled_;  // by file
};

}  // namespace engine
