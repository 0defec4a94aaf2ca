/*
 * Keeps the table of component types and the ordered field list of each. Add is the single way in:
 * it checks a name and a C++ type against two indexes, then stores one owned entry that both
 * indexes point to. Lookups by name or by type return null when nothing matches.
 */
#include "engine/io/ComponentRegistry.h"

#include <algorithm>

#include <spdlog/spdlog.h>

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [name](const FieldInfo& field) { return field.name == name; });
    // The pointer leads into the vector, so adding another field may invalidate it.
    return it == fields_.end() ? nullptr : &*it;
}

void ComponentType::AddField(FieldInfo field) {
    if (field.name.empty() || field.name == "type" || field.name == "enabled") {
        spdlog::error("component registry: {} cannot have a field named \"{}\" (reserved)", name_,
                      field.name);
        return;
    }
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [&field](const FieldInfo& f) { return f.name == field.name; });
    // A repeated name replaces the field where it stands, keeping its place in the order of
    // application. A type can thus inherit a field and then declare its own version of it.
    if (it != fields_.end()) {
        *it = std::move(field);
    } else {
        fields_.push_back(std::move(field));
    }
}

void LogUnregisteredBase(const std::string& base, const ComponentType* type) {
    spdlog::error("component registry: {} cannot inherit the fields of {}: register {} first",
                  type ? type->name() : std::string("a refused type"), base, base);
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType* ComponentRegistry::Add(std::string name, const std::type_info& type) {
    if (name.empty()) {
        spdlog::error("component registry: {} needs a non-empty name", ReadableTypeName(type));
        return nullptr;
    }
    const auto byName = byName_.find(name);
    const auto byType = byType_.find(std::type_index(type));
    // Both indexes lead to the same entry, so this is a repeated registration and the caller goes
    // on extending that entry.
    if (byName != byName_.end() && byType != byType_.end() && byName->second == byType->second) {
        return byName->second;
    }
    if (byName != byName_.end()) {
        spdlog::error(
            "component registry: {} cannot be registered as \"{}\": another type has that name",
            ReadableTypeName(type), name);
        return nullptr;
    }
    if (byType != byType_.end()) {
        spdlog::error("component registry: {} cannot be registered as \"{}\": it already is \"{}\"",
                      ReadableTypeName(type), name, byType->second->name());
        return nullptr;
    }
    auto owned = std::make_unique<ComponentType>(name, type);
    // The entry lives on the heap, so this pointer stays valid when types_ grows and moves its
    // owners.
    ComponentType* raw = owned.get();
    types_.push_back(std::move(owned));
    byName_.emplace(std::move(name), raw);
    byType_.emplace(std::type_index(type), raw);
    return raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
