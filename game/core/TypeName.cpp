/*
 * Asks the C++ ABI for the readable form of a type's name and falls back to the raw one.
 */
#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, so free has to release the text.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

}  // namespace game
