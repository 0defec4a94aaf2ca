#pragma once

#include <filesystem>
#include <string>

namespace store_server {

// Writes the game's settings for reaching this server (server address, client id and token,
// CA file) in the game's settings-file form, readable by its owner only. The token is a secret:
// this file is the only place it is shown.
void WriteClientSettings(const std::filesystem::path& file, const std::string& serverUrl,
                         const std::string& clientId, const std::string& clientToken,
                         const std::filesystem::path& caFile);

}  // namespace store_server
