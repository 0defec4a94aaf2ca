#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

class ComponentType;
class FieldSetter;
class GameObject;
class Transform;

// One field value of a template component. base is the index of the root of the template that
// wrote the value: object references inside it count from there.
struct PrefabField {
    int base = 0;
    std::shared_ptr<const FieldSetter> setter;
};

struct PrefabComponent {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<PrefabField> fields;  // applied in order; later values win
};

struct PrefabNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
    int parent = -1;  // index of the parent node; -1 for a root
    std::vector<PrefabComponent> components;
};

// An object template: an immutable tree of objects with their components and decoded field
// values, nested templates already expanded. Nodes are in depth-first order, node 0 the root.
//
// Template JSON (every key optional):
//   { "name": "Gun", "tag": "Player", "layer": "Bullet" | 8, "active": true,
//     "transform": { "position": [x, y, z], "rotation": [x, y, z] (degrees) | [x, y, z, w],
//                    "scale": [x, y, z] | s },
//     "components": [ { "type": "Gun", "enabled": true, "speed": 3, "muzzle": "Model/Muzzle" } ],
//     "children": [ node, ... ] }
// A node may instead be an instance of another template:
//   { "template": "Weapons/Rifle", "name": .., "tag": .., "layer": .., "active": ..,
//     "transform": { only the parts to change },
//     "overrides": { "Model/Muzzle": { "name", "tag", "layer", "active", "transform",
//                                      "components": { "Gun": { "speed": 5 } } } },
//     "components": [ added components ], "children": [ added children ] }
// Object references are paths relative to the root of the file that writes them ("." is the
// root); override paths are relative to the instance.
class Prefab {
public:
    Prefab(std::string path, std::vector<PrefabNode> nodes);
    ~Prefab();

    // The resource path it was loaded from.
    const std::string& path() const { return path_; }
    // The root object's name.
    const std::string& name() const { return nodes_.front().name; }
    const std::vector<PrefabNode>& nodes() const { return nodes_; }

    // Parses a template with the global component registry; null with *error set to
    // "JSON path: reason" when the template is refused. path names it in messages.
    static std::unique_ptr<Prefab> FromJson(const nlohmann::json& json, std::string path,
                                            std::string* error);

private:
    std::string path_;
    std::vector<PrefabNode> nodes_;
};

// A new copy of the template in the active scene (or under parent, keeping the template's local
// pose). Awake/OnEnable run after the whole tree exists with its fields and references set.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// The same, with the root placed at a world position and rotation.
GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
