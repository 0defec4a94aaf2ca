#pragma once

#include <filesystem>

namespace engine {

// The source tree this build was configured from: where the default content, the test
// fixtures and the generated assets live. Defined in one file so that the rest of the build
// does not depend on where the tree sits on disk.
const std::filesystem::path& SourceTree();

}  // namespace engine
