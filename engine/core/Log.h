#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Sets up the process log: coloured console output and, when a file is given, a rotating log
// file beside the player's data. Level names are spdlog's ("trace" ... "off").
void InitLogging(std::string_view level, const std::filesystem::path& file = {});

}  // namespace engine
