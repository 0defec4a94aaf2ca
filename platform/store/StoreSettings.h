#pragma once

#include <filesystem>
#include <string>

namespace platform {

// How the game reaches its store server. The client token and the password are secrets: they
// are sent only to the configured server and never written to the log.
struct StoreSettings {
    // "https://HOST[:PORT]"; empty: no store server, the game plays offline.
    std::string serverUrl;
    // The game's client id (18 lowercase letters and digits) and client token (40 letters and
    // digits), as the store server issued them.
    std::string clientId;
    std::string clientToken;
    // The certificate authority the server's certificate must chain to; empty: the system's.
    std::filesystem::path caFile;
    // The remembered store account.
    std::string account;
    std::string password;
    // Seconds to connect, and for a whole request.
    double connectTimeoutSeconds = 5.0;
    double requestTimeoutSeconds = 15.0;

    bool configured() const { return !serverUrl.empty(); }
};

// The process's store settings, given once by the program at start-up.
class StoreConfig {
public:
    // A server address that is not https, or time-outs out of range, are logged and corrected
    // (an unusable address leaves the store unconfigured).
    static void Configure(StoreSettings settings);
    static const StoreSettings& settings();

private:
    static StoreSettings& Stored();
};

}  // namespace platform
