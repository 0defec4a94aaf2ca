#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeKey.h"

namespace engine {

class Scene;

// A named node of the scene with a tag, a layer, an active flag, a transform and an ordered list
// of components. Created and destroyed only through the Runtime.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    Runtime& runtime() const { return *runtime_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroying() const { return destroying_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        Attach(std::move(component), Component::CallbacksOf<T>(), TypeKeyOf<T>());
        return raw;
    }
    // For factories that know the callbacks and the key of the concrete type (the component
    // registry); a null key makes lookups of this component fall back to a dynamic_cast.
    Component* AddComponent(std::unique_ptr<Component> component, std::uint8_t callbacks,
                            TypeKey exactType);

    // The first live component that is a T, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = As<T>(*c); t && !c->destroying_) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (T* t = As<T>(*c); t && !c->destroying_) {
                out.push_back(t);
            }
        }
    }
    // Depth-first over this object and its descendants, skipping inactive ones unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const Transform* child : transform_->children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        GetComponents(out);
        for (const Transform* child : transform_->children()) {
            child->gameObject().GetComponentsInChildren(out, includeInactive);
        }
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves whenever a component is added or removed or starts being destroyed: while it holds,
    // every GetComponent on this object answers as it did, so a caller may keep the answer.
    unsigned componentsVersion() const { return componentsVersion_; }

    // Child object by path "a/b/c"; null when absent.
    GameObject* Find(std::string_view path) const;

    // Calls f(component) on every live component (for trigger and animation-event dispatch).
    // Components added or removed during the calls are handled safely.
    template <class F>
    void ForEachLiveComponent(F&& f) {
        const Ref<GameObject> self(this);
        for (std::size_t i = 0; self && i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->live_ && !c->destroying_) {
                f(*c);
            }
        }
    }

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;

    GameObject(Runtime& runtime, std::string name);
    void Attach(std::unique_ptr<Component> component, std::uint8_t callbacks, TypeKey exactType);

    // component as a T, or null: a component of exactly type T is known by its key, and one of
    // another known type cannot be a final T; only the rest need the dynamic_cast.
    template <class T>
    static T* As(Component& component) {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (component.exactType_ == TypeKeyOf<T>()) {
                return static_cast<T*>(&component);
            }
            if constexpr (std::is_final_v<T>) {
                if (component.exactType_) {
                    return nullptr;
                }
            }
        }
        return dynamic_cast<T*>(&component);
    }

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool constructing_ = false;  // activation deferred until the whole hierarchy exists
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    unsigned componentsVersion_ = 0;
    std::size_t storeIndex_ = 0;
};

}  // namespace engine
