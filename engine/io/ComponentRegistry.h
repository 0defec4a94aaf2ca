#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/io/FieldCodec.h"

namespace engine {

// One decoded field value of a template, ready to be written into a new component.
class FieldSetter {
public:
    virtual ~FieldSetter() = default;
    virtual void Apply(Component& component, ObjectTable objects) const = 0;
};

// A serialized field of a component type: decodes its JSON value into a setter (null after
// decoder.Fail).
struct FieldInfo {
    using Compiler =
        std::function<std::shared_ptr<const FieldSetter>(const nlohmann::json&, FieldDecoder&)>;
    std::string name;
    Compiler compile;
};

// A registered component type: its template name, how to create it and its serialized fields.
class ComponentType {
public:
    ComponentType(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    // False for abstract types, which are registered only so that others can inherit fields.
    bool creatable() const { return create_ != nullptr; }
    std::unique_ptr<Component> Create() const { return create_(); }
    std::uint8_t callbacks() const { return callbacks_; }
    // The key of the type Create makes.
    TypeKey exactType() const { return exactType_; }

    const FieldInfo* FindField(std::string_view name) const;
    const std::vector<FieldInfo>& fields() const { return fields_; }

private:
    friend class ComponentRegistry;
    template <class T>
    friend class ComponentTypeBuilder;

    void AddField(FieldInfo field);

    std::string name_;
    std::type_index type_;
    std::unique_ptr<Component> (*create_)() = nullptr;
    std::uint8_t callbacks_ = 0;
    TypeKey exactType_ = nullptr;
    std::vector<FieldInfo> fields_;
};

template <class Owner, class V>
class MemberFieldSetter final : public FieldSetter {
public:
    using Stored = typename FieldCodec<V>::Stored;
    MemberFieldSetter(V Owner::*member, Stored value) : member_(member), value_(std::move(value)) {}
    void Apply(Component& component, ObjectTable objects) const override {
        FieldCodec<V>::Assign(static_cast<Owner&>(component).*member_, value_, objects);
    }

private:
    V Owner::*member_;
    Stored value_;
};

// A field written through a setter: setter(value) at every instantiation.
template <class Owner, class Arg>
class PropertyFieldSetter final : public FieldSetter {
public:
    using Value = typename PropertyArg<Arg>::Value;
    using Stored = typename FieldCodec<Value>::Stored;
    PropertyFieldSetter(void (Owner::*setter)(Arg), Stored value)
        : setter_(setter), value_(std::move(value)) {}
    void Apply(Component& component, ObjectTable objects) const override {
        Value value{};
        FieldCodec<Value>::Assign(value, value_, objects);
        (static_cast<Owner&>(component).*setter_)(PropertyArg<Arg>::Pass(value));
    }

private:
    void (Owner::*setter_)(Arg);
    Stored value_;
};

class ComponentRegistry;

// Logs that type inherits from a base that was not registered first.
void LogUnregisteredBase(const std::string& base, const ComponentType* type);

// Returned by ComponentRegistry::Register<T>; declares T's serialized fields:
//   registry.Register<Gun>("Gun").Field("speed", &Gun::speed).Field("muzzle", &Gun::muzzle);
// A template's values are applied in this order, whatever their order in the file. "type" and
// "enabled" are keys of the component entry itself and cannot be field names.
template <class T>
class ComponentTypeBuilder {
public:
    ComponentTypeBuilder(ComponentRegistry& registry, ComponentType* type)
        : registry_(registry), type_(type) {}

    // A member of T or of one of its bases; the member's type needs a FieldCodec.
    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> && std::is_base_of_v<Component, Owner>
        ComponentTypeBuilder& Field(std::string name, V Owner::*member) {
        static_assert(HasFieldCodec<V>, "no FieldCodec for this field type");
        if (type_) {
            type_->AddField({std::move(name),
                             [member](const nlohmann::json& in,
                                      FieldDecoder& decoder) -> std::shared_ptr<const FieldSetter> {
                                 typename FieldCodec<V>::Stored value{};
                                 if (!FieldCodec<V>::Decode(in, value, decoder)) {
                                     return nullptr;
                                 }
                                 return std::make_shared<MemberFieldSetter<Owner, V>>(
                                     member, std::move(value));
                             }});
        }
        return *this;
    }

    // A value passed to a setter of T or of one of its bases, for types that keep their state
    // private: .Property("alpha", &CanvasGroup::SetAlpha). A setter taking a component pointer
    // reads an object path like a Ref field.
    template <class Arg, class Owner>
    requires std::is_base_of_v<Owner, T> && std::is_base_of_v<Component, Owner>
        ComponentTypeBuilder& Property(std::string name, void (Owner::*setter)(Arg)) {
        using Value = typename PropertyArg<Arg>::Value;
        static_assert(HasFieldCodec<Value>, "no FieldCodec for this setter's argument");
        if (type_) {
            type_->AddField({std::move(name),
                             [setter](const nlohmann::json& in,
                                      FieldDecoder& decoder) -> std::shared_ptr<const FieldSetter> {
                                 typename FieldCodec<Value>::Stored value{};
                                 if (!FieldCodec<Value>::Decode(in, value, decoder)) {
                                     return nullptr;
                                 }
                                 return std::make_shared<PropertyFieldSetter<Owner, Arg>>(
                                     setter, std::move(value));
                             }});
        }
        return *this;
    }

    // Takes over every field already registered for Base (registered before T).
    template <class Base>
    requires std::is_base_of_v<Base, T> ComponentTypeBuilder& Inherit();

private:
    ComponentRegistry& registry_;
    ComponentType* type_;  // null when the registration was refused
};

// Every component type that templates and scenes may name, with its serialized fields.
// Registration is explicit, at start-up: RegisterEngineComponents, then the game's own.
class ComponentRegistry {
public:
    // The registry resource loading uses.
    static ComponentRegistry& Global();

    // Registers T under name. Registering the same type under the same name again extends the
    // existing entry; a name or type already taken by another registration is refused (logged)
    // and the returned builder ignores its fields.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_same_v<T, Transform>, "the transform is built into every object");
        ComponentType* type = Add(std::move(name), typeid(T));
        if (type) {
            if constexpr (!std::is_abstract_v<T>) {
                type->create_ = []() -> std::unique_ptr<Component> {
                    return std::make_unique<T>();
                };
            }
            type->callbacks_ = Component::CallbacksOf<T>();
            type->exactType_ = TypeKeyOf<T>();
        }
        return ComponentTypeBuilder<T>(*this, type);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::size_t size() const { return types_.size(); }

private:
    ComponentType* Add(std::string name, const std::type_info& type);

    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

template <class T>
template <class Base>
requires std::is_base_of_v<Base, T> ComponentTypeBuilder<T>
&ComponentTypeBuilder<T>::Inherit() {
    const ComponentType* base = registry_.Find(typeid(Base));
    if (!base) {
        LogUnregisteredBase(ReadableTypeName(typeid(Base)), type_);
        return *this;
    }
    if (type_) {
        for (const FieldInfo& field : base->fields()) {
            type_->AddField(field);
        }
    }
    return *this;
}

// Registers the engine's own components (colliders, rigidbody, animator, audio source, camera,
// UI widgets) with their serialized fields.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
