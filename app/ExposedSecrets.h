#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct Options;

// Warnings for the secrets among the options (the store password, the store client token, the
// ad network's app key) that other users of this machine can read: those given on the command
// line, which every user can list among a process's arguments, and those taken from a settings
// file that others may read. The values themselves are never part of a warning.
std::vector<std::string> ExposedSecretWarnings(const std::vector<std::string>& arguments,
                                               const std::filesystem::path& settingsFile,
                                               const Options& options);

}  // namespace app
