#pragma once

#include <string>
#include <typeinfo>

namespace game {

// The readable, namespace-qualified name of a type ("game::GameTable").
std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace game
