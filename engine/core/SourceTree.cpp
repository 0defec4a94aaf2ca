/*
 * Hands out the compile-time SQUAD_SOURCE_DIR as a shared path.
 */
#include "engine/core/SourceTree.h"

namespace engine {

const std::filesystem::path& SourceTree() {
    // Static, so the returned reference outlives the call.
    static const std::filesystem::path root(SQUAD_SOURCE_DIR);
    return root;
}

}  // namespace engine
