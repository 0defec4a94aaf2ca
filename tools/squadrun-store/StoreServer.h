#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "tools/squadrun-store/StoreDatabase.h"

namespace httplib {
class SSLServer;
}

namespace store_server {

struct ServerConfig {
    // Holds store.sqlite3, and the certificate made on first start when none is given.
    std::filesystem::path dataDir;
    std::string host = "127.0.0.1";
    // 0: any free port (see StoreServer::port).
    int port = 8443;
    // Both or neither; neither: DATA_DIR/server.crt and server.key, made when missing.
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
    // The address the game reaches the server at, used in file addresses; empty:
    // https://HOST:PORT.
    std::string publicUrl;
};

// The store platform's server: accounts, profiles, game saves, storage classes and the
// compliance answer, over HTTPS. Every request needs the game's client id and token; the
// player's requests need a session from a login too. Answers are JSON; errors are JSON
// {"error": "..."} with a 4xx or 5xx status.
class StoreServer {
public:
    // Opens the database (issuing the client credentials on the first start) and the
    // certificate. Throws std::runtime_error when either cannot be used.
    explicit StoreServer(ServerConfig config);
    ~StoreServer();
    StoreServer(const StoreServer&) = delete;
    StoreServer& operator=(const StoreServer&) = delete;

    // Binds and serves on a thread of its own. False with the reason when the address is taken.
    bool Start(std::string* error);
    // Stops serving and waits for the running requests.
    void Stop();

    int port() const { return port_; }
    std::string url() const;
    const std::filesystem::path& certificateFile() const { return config_.certificateFile; }
    StoreDatabase& database() { return database_; }
    const IssuedClient& client() const { return client_; }

private:
    void Route();

    ServerConfig config_;
    StoreDatabase database_;
    IssuedClient client_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace store_server
