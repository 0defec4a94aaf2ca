#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A named set of root objects. The runtime keeps the active scene and the persistent scene
// (objects marked to survive scene loads).
class Scene {
public:
    Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

    const std::string& name() const { return name_; }
    bool persistent() const { return persistent_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class Runtime;
    friend class Transform;

    std::string name_;
    bool persistent_;
    std::vector<GameObject*> roots_;
};

// Builds a scene's objects by name (the content loader implements it).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Exists(const std::string& name) const = 0;
    // Creates the scene's objects in the runtime's active scene; false after a logged error.
    virtual bool Build(const std::string& name) = 0;
};

}  // namespace engine
