#pragma once

#include <filesystem>

namespace game {
struct Tables;
}

namespace game::tables {

// Checks what the game relies on across tables: references resolve, required rows exist, lists
// have the shape their readers index into. Throws TableLoadError on the first fault.
void ValidateTables(const Tables& tables, const std::filesystem::path& dir);

}  // namespace game::tables
