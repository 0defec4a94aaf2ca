#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// Loads everything under a content folder the way the game does and returns every error that
// loading logged (empty when the content is sound): the layers and tables, every object
// template (instantiated once), screen and road layout, the sound path table with each clip, and
// every scene (built without running a frame). Needs no current runtime; makes its own.
std::vector<std::string> CheckContent(const std::filesystem::path& contentDir);

}  // namespace game
