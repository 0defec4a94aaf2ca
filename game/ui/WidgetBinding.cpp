/*
 * Finds a named object below a panel's root by recursive search, and logs widgets that could not
 * be bound.
 */
#include "game/ui/WidgetBinding.h"

#include <spdlog/spdlog.h>

namespace game {

engine::GameObject* FindDescendant(const engine::GameObject& root, std::string_view name) {
    for (const engine::Transform* child : root.transform().children()) {
        engine::GameObject& object = child->gameObject();
        if (object.name() == name) {
            return &object;
        }
        // A child's whole subtree is searched before its next sibling, so with duplicate names the
        // earlier branch wins even when its match lies deeper.
        if (engine::GameObject* const found = FindDescendant(object, name)) {
            return found;
        }
    }
    return nullptr;
}

void LogMissingWidget(const engine::GameObject& root, std::string_view name,
                      std::string_view what) {
    spdlog::error("panel \"{}\": widget \"{}\" is not bound: {}", root.name(), name, what);
}

}  // namespace game
