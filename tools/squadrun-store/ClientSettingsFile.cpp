/*
 * Writes a small settings file that holds a secret token, in an order that keeps the token
 * private. A failed write throws.
 */
#include "tools/squadrun-store/ClientSettingsFile.h"

#include <fstream>
#include <stdexcept>

namespace store_server {

void WriteClientSettings(const std::filesystem::path& file, const std::string& serverUrl,
                         const std::string& clientId, const std::string& clientToken,
                         const std::filesystem::path& caFile) {
    { std::ofstream create(file, std::ios::trunc); }
    // The file is still empty here, so the token is not written until only the owner can read it.
    std::filesystem::permissions(
        file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Opening the existing file again truncates it but keeps its permissions.
    std::ofstream out(file, std::ios::trunc);
    // The id and token are letters and digits, the address and path our own: nothing to quote.
    out << "# Settings for squadrun to use this store server (copy them into its settings file)\n"
        << "store-server = \"" << serverUrl << "\"\n"
        << "store-client-id = \"" << clientId << "\"\n"
        << "store-client-token = \"" << clientToken << "\"\n"
        << "store-ca-file = \"" << std::filesystem::absolute(caFile).string() << "\"\n";
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace store_server
