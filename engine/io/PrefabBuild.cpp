/*
 * Builds a node list into objects in two passes: the first creates each object with its tag,
 * layer, pose and components, the second applies field values and the disabled and inactive
 * states. objects is the link between them, with objects[i] built from nodes[i].
 */
#include "engine/io/PrefabBuild.h"

#include "engine/core/Runtime.h"
#include "engine/io/ComponentRegistry.h"

namespace engine {

void BuildUnderConstruction(Runtime& runtime, std::span<const PrefabNode> nodes, Transform* parent,
                            std::vector<GameObject*>& objects) {
    objects.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const PrefabNode& node = nodes[i];
        // A parent must come before its children in nodes, because its entry in objects is
        // dereferenced here; depth-first order ensures that.
        GameObject& object =
            node.parent < 0
                ? runtime.BeginConstruction(node.name, parent)
                : runtime.CreateChildUnderConstruction(
                      node.name, objects[static_cast<std::size_t>(node.parent)]->transform());
        object.SetTag(node.tag);
        object.SetLayer(node.layer);
        Transform& transform = object.transform();
        transform.SetLocalPosition(node.position);
        transform.SetLocalRotation(node.rotation);
        transform.SetLocalScale(node.scale);
        for (const PrefabComponent& component : node.components) {
            object.AddComponent(component.type->Create(), component.type->callbacks(),
                                component.type->exactType());
        }
        objects[i] = &object;
    }
    // References may point anywhere in the tree, so values are set once every object exists.
    const ObjectTable table(objects);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const PrefabNode& node = nodes[i];
        GameObject& object = *objects[i];
        // Component 0 is the transform; the template's components follow in order.
        const auto& components = object.components();
        for (std::size_t c = 0; c < node.components.size(); ++c) {
            // The offset relies on components being added above in template order: template
            // component 0 is object component 1.
            Component& component = *components[c + 1];
            for (const PrefabField& field : node.components[c].fields) {
                // The table is cut so that it starts at the root of the template that wrote the
                // value. With base 3, a stored index of 1 reaches objects[4].
                field.setter->Apply(component, table.subspan(static_cast<std::size_t>(field.base)));
            }
            // Disabling follows the field values, so setters run on the component before it is
            // switched off.
            if (!node.components[c].enabled) {
                component.SetEnabled(false);
            }
        }
        if (!node.active) {
            object.SetActive(false);
        }
    }
}

}  // namespace engine
