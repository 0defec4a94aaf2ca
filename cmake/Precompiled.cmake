# Precompiled headers for the third-party and standard headers nearly every source includes.
# Parsing them once per target instead of once per source saves a large share of a cold build.
# Only headers from outside the tree go in, so that editing one of ours never rebuilds them all.
#
# Targets whose compile flags match share one precompiled header (REUSE_FROM); the window front
# end's libraries add defines of their own, so its targets get one of their own.

set(SQUAD_PCH_BASE
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <span> <string> <string_view> <unordered_map> <utility> <vector>
    <nlohmann/json.hpp> <spdlog/spdlog.h> <fmt/format.h>
    <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp>
    <glm/gtc/quaternion.hpp>)
set(SQUAD_PCH_TESTS ${SQUAD_PCH_BASE} <gtest/gtest.h> <gmock/gmock.h>)

option(SQUAD_PRECOMPILED_HEADERS "Precompile the common third-party headers" ON)

# squad_precompile(target kind): kind is ENGINE (the engine, game and tools), FRONTEND (targets
# that compile against the window libraries), ENGINE_TESTS, FRONTEND_TESTS or STORE_TESTS. The
# first target of a kind builds the header; later ones reuse it.
function(squad_precompile target kind)
    if(NOT SQUAD_PRECOMPILED_HEADERS)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY SQUAD_PCH_OWNER_${kind})
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
        return()
    endif()
    if(kind MATCHES "TESTS$")
        target_precompile_headers(${target} PRIVATE ${SQUAD_PCH_TESTS})
    else()
        target_precompile_headers(${target} PRIVATE ${SQUAD_PCH_BASE})
    endif()
    set_property(GLOBAL PROPERTY SQUAD_PCH_OWNER_${kind} ${target})
endfunction()

# The compiler cache can only cache a source compiled with a precompiled header when the
# preprocessed text records which header it used.
if(SQUAD_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
    # With the standard headers precompiled, gcc 12 inlines std::string's copies differently and
    # reports its known false out-of-bounds warnings inside char_traits.h (gcc bug 105329).
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        add_compile_options(-Wno-array-bounds -Wno-stringop-overflow)
    endif()
endif()
