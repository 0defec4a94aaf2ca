#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace engine {

class Component;
class GameObject;

// The objects of one new instance in template order, starting at the root of the template that
// declared the field; object references inside field values are indices into it.
using ObjectTable = std::span<GameObject* const>;

// What a field codec may ask while a template is being loaded. Every failure goes through Fail,
// which the loader reports with the file and the JSON path of the value.
class FieldDecoder {
public:
    using ComponentTest = bool (*)(const Component&);

    virtual ~FieldDecoder() = default;

    // Records why the value is refused; returns false so a codec can `return decoder.Fail(..)`.
    virtual bool Fail(std::string reason) = 0;
    // Index (into the ObjectTable) of the object at a path relative to the template root:
    // "." is the root, "Model/Muzzle" a descendant by names. False after Fail when absent.
    virtual bool ResolveObject(std::string_view path, int& index) = 0;
    // Whether the object at that index carries a component for which test is true.
    virtual bool HasComponent(int index, ComponentTest test) const = 0;

    // The JSON path below the field (array elements), kept while a scope is alive.
    virtual void PushPath(std::string_view segment) = 0;
    virtual void PopPath() = 0;
};

// Scopes the JSON path to one element of an array value.
class FieldElementScope {
public:
    FieldElementScope(FieldDecoder& decoder, std::size_t index) : decoder_(decoder) {
        decoder_.PushPath(std::to_string(index));
    }
    ~FieldElementScope() { decoder_.PopPath(); }
    FieldElementScope(const FieldElementScope&) = delete;
    FieldElementScope& operator=(const FieldElementScope&) = delete;

private:
    FieldDecoder& decoder_;
};

// "engine::Prefab" for typeid(engine::Prefab): readable type names for error messages.
std::string ReadableTypeName(const std::type_info& type);
std::string ReadableTypeName(std::type_index type);

}  // namespace engine
