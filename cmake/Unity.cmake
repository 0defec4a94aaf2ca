# Unity (jumbo) builds: a target's sources are compiled in batches, each batch one translation unit
# that includes its sources one after another, so the headers they share are parsed once a batch
# instead of once a source. Batches of a dozen keep enough translation units to fill 2 to 8 cores.
# -DSQUAD_UNITY_BUILD=OFF compiles every source on its own again (for debugging, or to find a source
# that only builds because an earlier one in its batch included what it needs). Sources of one
# target share a translation unit, so their file-local names must differ.

option(SQUAD_UNITY_BUILD "Compile the test programs and the game library in batches of sources" ON)
set(SQUAD_UNITY_BATCH_SIZE 12 CACHE STRING "Sources per translation unit in a unity build")

# squad_unity(target): compile target's sources in batches when unity builds are on.
function(squad_unity target)
    if(SQUAD_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
            UNITY_BUILD_BATCH_SIZE ${SQUAD_UNITY_BATCH_SIZE})
        # gcc excuses a local type (a lambda kept in a coroutine's frame, say) inside a type with
        # linkage only in the file it compiles, not in sources that file includes, as every
        # source of a batch is.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()
