#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

// The first object named `name` below root (depth first, inactive ones included), or null.
engine::GameObject* FindDescendant(const engine::GameObject& root, std::string_view name);

// Binds a panel's widget by its object name ("m_Btn_play"). A missing widget or one without the
// component is logged with the panel's name and yields an empty handle: the panel skips it.
template <class T>
engine::Ref<T> BindWidget(const engine::GameObject& root, std::string_view name);

void LogMissingWidget(const engine::GameObject& root, std::string_view name, std::string_view what);

template <class T>
engine::Ref<T> BindWidget(const engine::GameObject& root, std::string_view name) {
    engine::GameObject* const object = FindDescendant(root, name);
    if (!object) {
        LogMissingWidget(root, name, "no such object");
        return {};
    }
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        return engine::Ref<T>(object);
    } else {
        T* const component = object->GetComponent<T>();
        if (!component) {
            LogMissingWidget(root, name, "the object lacks the component");
        }
        return engine::Ref<T>(component);
    }
}

// Shows or hides a widget's object; nothing for an empty handle.
template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
    if (T* const w = widget.Get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            w->SetActive(shown);
        } else {
            w->gameObject().SetActive(shown);
        }
    }
}

}  // namespace game
