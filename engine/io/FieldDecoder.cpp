/*
 * Makes type names readable for messages through the C++ ABI demangler, falling back to the raw
 * name when demangling fails.
 */
#include "engine/io/FieldDecoder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must be released with std::free, not
    // delete.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
    return Demangle(type.name());
}

std::string ReadableTypeName(std::type_index type) {
    return Demangle(type.name());
}

}  // namespace engine
