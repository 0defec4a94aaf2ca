#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SourceTree.h"
#include "game/core/LogCapture.h"
#include "platform/store/StorePlatform.h"
#include "platform/store/StoreSettings.h"
#include "support/TempDir.h"
#include "tools/squadrun-store/StoreCertificates.h"
#include "tools/squadrun-store/StoreServer.h"

namespace store_test {

inline constexpr const char* kAccount = "player";
inline constexpr const char* kPassword = "correct horse";

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A test certificate authority and a certificate for 127.0.0.1 signed by it, in a folder.
struct TestCertificates {
    explicit TestCertificates(const std::filesystem::path& dir,
                              const std::string& caName = "Squad Run test CA")
        : caFile(dir / "test-ca.crt"),
          certificateFile(dir / "server.crt"),
          keyFile(dir / "server.key") {
        const store_server::KeyAndCertificate authority = store_server::MakeAuthority(caName);
        store_server::WriteKeyAndCertificate(authority, dir / "test-ca.key", caFile);
        store_server::WriteKeyAndCertificate(
            store_server::IssueServerCertificate(authority, {"127.0.0.1", "localhost"}), keyFile,
            certificateFile);
    }
    std::filesystem::path caFile;
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
};

// The store server on 127.0.0.1 at a free port with a fresh data folder and a certificate from
// a test CA, with one player account (with an avatar).
class TestStore {
public:
    TestStore() : certificates_(dir_.path()) { Start(); }

    // Stops the server and starts a new one on the same data and port.
    void Restart() {
        server_.reset();
        Start();
    }
    void Stop() { server_.reset(); }

    store_server::StoreServer& server() { return *server_; }
    const std::string& url() const { return url_; }
    store_server::StoreDatabase& database() { return server_->database(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& caFile() const { return certificates_.caFile; }

    // Settings that reach this server as the player.
    platform::StoreSettings Settings() const {
        platform::StoreSettings settings;
        settings.serverUrl = url_;
        settings.clientId = clientId_;
        settings.clientToken = clientToken_;
        settings.caFile = certificates_.caFile;
        settings.account = kAccount;
        settings.password = kPassword;
        settings.connectTimeoutSeconds = 2.0;
        settings.requestTimeoutSeconds = 5.0;
        return settings;
    }

private:
    void Start() {
        store_server::ServerConfig config;
        config.dataDir = dataDir_;
        config.port = port_;
        config.certificateFile = certificates_.certificateFile;
        config.keyFile = certificates_.keyFile;
        server_ = std::make_unique<store_server::StoreServer>(config);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        port_ = server_->port();
        url_ = server_->url();
        if (server_->client().clientToken) {
            clientId_ = server_->client().clientId;
            clientToken_ = *server_->client().clientToken;
            ASSERT_TRUE(server_->database().AddAccount(
                kAccount, kPassword,
                ReadAll(engine::SourceTree() / "content/resources/UI/round.png")));
        }
    }

    test_support::TempDir dir_;
    std::filesystem::path dataDir_ = dir_.path() / "store";
    TestCertificates certificates_;
    std::unique_ptr<store_server::StoreServer> server_;
    int port_ = 0;
    std::string url_;
    std::string clientId_;
    std::string clientToken_;
};

// Polls the platform until `done` holds, for at most `seconds` of real time.
inline bool PollUntil(platform::StorePlatform& store, const std::function<bool()>& done,
                      double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        store.Poll();
    }
    return true;
}

// The answer of one store call: `call` gets the callback to pass.
template <class T>
platform::StoreReply<T> Await(platform::StorePlatform& store,
                              const std::function<void(platform::StoreCallback<T>)>& call) {
    std::optional<platform::StoreReply<T>> answer;
    call([&answer](platform::StoreReply<T> reply) { answer = std::move(reply); });
    if (!PollUntil(store, [&answer] { return answer.has_value(); })) {
        return platform::StoreReply<T>::Fail("no answer in time");
    }
    return std::move(*answer);
}

// Whether an error line holding `text` has been logged into the capture.
inline bool LoggedError(const game::test::LogCapture& log, const std::string& text) {
    for (const std::string& line : log.lines()) {
        if (line.starts_with("error: ") && line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace store_test
