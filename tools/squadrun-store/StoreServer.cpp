/*
 * Serves the store's HTTPS API on top of StoreDatabase. Construction opens the database, settles
 * on a certificate and registers the routes; Start then binds the port and runs the listener on
 * its own thread, and Stop ends and joins it. A request first passes the client credential check,
 * then its route's handler, which may resolve the session token to an account and validate the
 * JSON body before it touches the database. Handlers share the database and the final port, and
 * exceptions that escape them end in one handler that answers 500.
 */
#include "tools/squadrun-store/StoreServer.h"

#include <algorithm>
#include <stdexcept>

#include <httplib.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/LogText.h"
#include "tools/squadrun-store/StoreCertificates.h"

namespace store_server {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
// 2 * 16,777,216 + 65,536 = 33,619,968 bytes. The doubling leaves room for a file whose characters
// each become a two-character escape, such as a quote or a line break; the rest holds the other
// fields.
constexpr std::size_t kMaxRequestBytes = 2 * kMaxFileBytes + 65536;  // a file as JSON text
constexpr std::size_t kMaxFieldBytes = 1024;

// dump() throws on a string that is not valid UTF-8, so bad text from the database ends in the
// exception handler of Route instead of a broken answer.
void Reply(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Error(httplib::Response& response, int status, const std::string& message) {
    Reply(response, status, json{{"error", message}});
}

// The request's JSON object, or none after an error reply.
std::optional<json> Body(const httplib::Request& request, httplib::Response& response) {
    // The false turns off exceptions: malformed text gives a discarded value, which the check
    // below answers with 400 rather than the 500 an exception would cause.
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        Error(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

// True with the value in out when the key holds a string of at most maxBytes, counted in bytes
// after JSON escapes are decoded: with 1024, a string of 1024 bytes passes and one of 1025 fails.
// An empty string passes. On false, out is unchanged. The type test must stay before get_ref,
// which throws for a value that is not a string.
bool TextField(const json& body, const char* key, std::size_t maxBytes, std::string& out) {
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string() ||
        found->get_ref<const std::string&>().size() > maxBytes) {
        return false;
    }
    out = found->get<std::string>();
    return true;
}

// Accepts whole JSON numbers, negative ones too. 5 passes, while 5.0 and "5" are refused, and out
// is then left alone.
bool IntField(const json& body, const char* key, std::int64_t& out) {
    const auto found = body.find(key);
    if (found == body.end() || !found->is_number_integer()) {
        return false;
    }
    out = found->get<std::int64_t>();
    return true;
}

std::vector<std::string> CertificateHosts(const std::string& host) {
    std::vector<std::string> hosts = {"localhost", "127.0.0.1", "::1"};
    if (host != "0.0.0.0" && host != "::" &&
        std::find(hosts.begin(), hosts.end(), host) == hosts.end()) {
        hosts.push_back(host);
    }
    return hosts;
}

}  // namespace

// The initializers run in the order the members are declared: config_, then database_, then
// client_, each using the one before it. The comma expression creates the data folder before the
// database file inside it is opened; reordering the members would break this.
StoreServer::StoreServer(ServerConfig config)
    : config_(std::move(config)),
      database_((std::filesystem::create_directories(config_.dataDir),
                 config_.dataDir / "store.sqlite3")),
      client_(database_.EnsureClient()) {
    if (config_.certificateFile.empty() != config_.keyFile.empty()) {
        throw std::runtime_error("give both the certificate and its key, or neither");
    }
    if (config_.certificateFile.empty()) {
        config_.certificateFile = config_.dataDir / "server.crt";
        config_.keyFile = config_.dataDir / "server.key";
        // A certificate works only with its own key, so when either file is missing both are made
        // anew.
        if (!std::filesystem::exists(config_.certificateFile) ||
            !std::filesystem::exists(config_.keyFile)) {
            WriteKeyAndCertificate(MakeSelfSigned(CertificateHosts(config_.host)), config_.keyFile,
                                   config_.certificateFile);
            spdlog::info("store: made a self-signed certificate {}",
                         config_.certificateFile.string());
        }
    }
    server_ = std::make_unique<httplib::SSLServer>(config_.certificateFile.c_str(),
                                                   config_.keyFile.c_str());
    // The SSLServer constructor reports an unreadable or mismatched certificate and key through
    // is_valid() instead of throwing, so it is turned into an exception here.
    if (!server_->is_valid()) {
        throw std::runtime_error("the certificate " + config_.certificateFile.string() +
                                 " or its key cannot be used");
    }
    server_->set_payload_max_length(kMaxRequestBytes);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    // Needs server_ to be set, and must come before Start, as the listener thread reads the
    // registered handlers.
    Route();
}

StoreServer::~StoreServer() {
    // The listener thread uses this object, and destroying a std::thread that is still joinable
    // ends the process, so it is joined before the members go.
    Stop();
}

std::string StoreServer::url() const {
    if (!config_.publicUrl.empty()) {
        return config_.publicUrl;
    }
    const bool ipv6 = config_.host.find(':') != std::string::npos;
    return "https://" + (ipv6 ? "[" + config_.host + "]" : config_.host) + ":" +
           std::to_string(port_);
}

// Binding happens on the caller's thread, so a failure can be returned and port_ is final before
// the first request is handled. Both ways of binding leave a value of 0 or less in port_ on
// failure. error may be null.
bool StoreServer::Start(std::string* error) {
    if (config_.port == 0) {
        port_ = server_->bind_to_any_port(config_.host);
    } else {
        port_ = server_->bind_to_port(config_.host, config_.port) ? config_.port : -1;
    }
    if (port_ <= 0) {
        if (error != nullptr) {
            *error = "cannot listen on " + config_.host + ":" + std::to_string(config_.port);
        }
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    spdlog::info("store: serving on {}", url());
    return true;
}

void StoreServer::Stop() {
    // Makes Stop harmless before Start and when called again, as happens when the destructor
    // follows an explicit Stop.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

void StoreServer::Route() {
    httplib::SSLServer& s = *server_;
    // Every request must come from the game: its client id and token.
    s.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // A missing header reads as an empty string and goes through the same check. Handled ends
        // the request here with the 401; Unhandled lets it go on to its route.
        if (!database_.CheckClient(request.get_header_value("X-Client-Id"),
                                   request.get_header_value("X-Client-Token"))) {
            spdlog::warn("store: refused {} {}: no valid client token",
                         engine::LogSafe(request.method), engine::LogSafe(request.path));
            Error(response, 401, "a valid client id and token are required");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // Resolves the session header to an account. When there is none the 401 is already written, so
    // a handler just returns. The handlers capture these helpers by value because they outlive
    // this method's locals.
    const auto player = [this](const httplib::Request& request,
                               httplib::Response& response) -> std::optional<Account> {
        std::optional<Account> account =
            database_.SessionAccount(request.get_header_value("X-Session-Token"));
        if (!account) {
            Error(response, 401, "sign in first");
        }
        return account;
    };
    // url() is called for each request rather than once here, since the port is not known while
    // the routes are being registered.
    const auto fileUrl = [this](const std::string& id) { return url() + "/v1/files/" + id; };
    const auto saveJson = [fileUrl](const SaveRecord& save) {
        return json{{"objectId", save.objectId},     {"name", save.name},
                    {"summary", save.summary},       {"modifiedAt", save.modifiedAt},
                    {"playedTime", save.playedTime}, {"url", fileUrl(save.fileId)}};
    };

    s.Get("/v1/ping", [](const httplib::Request&, httplib::Response& response) {
        Reply(response, 200, json{{"ok", true}});
    });

    s.Post("/v1/login", [this](const httplib::Request& request, httplib::Response& response) {
        const std::optional<json> body = Body(request, response);
        std::string account;
        std::string password;
        if (!body) {
            return;
        }
        if (!TextField(*body, "account", kMaxFieldBytes, account) ||
            !TextField(*body, "password", kMaxFieldBytes, password)) {
            Error(response, 400, "account and password are required");
            return;
        }
        // An empty result gets one answer that does not say whether the account or the password
        // was wrong.
        const std::optional<Account> found = database_.CheckPassword(account, password);
        if (!found) {
            spdlog::warn("store: a login as \"{}\" was refused", engine::LogSafe(account));
            Error(response, 401, "wrong account or password");
            return;
        }
        Reply(response, 200,
              json{{"objectId", found->objectId},
                   {"name", found->name},
                   {"sessionToken", database_.OpenSession(*found)}});
    });

    s.Post("/v1/logout", [this](const httplib::Request& request, httplib::Response& response) {
        // No session is required: CloseSession reports nothing back, so a request without a token
        // gets the same answer as one that ended a session.
        database_.CloseSession(request.get_header_value("X-Session-Token"));
        Reply(response, 200, json{{"ok", true}});
    });

    s.Get("/v1/profile", [player, fileUrl](const httplib::Request& request,
                                           httplib::Response& response) {
        const std::optional<Account> account = player(request, response);
        if (!account) {
            return;
        }
        Reply(response, 200,
              json{{"name", account->name},
                   {"avatar", account->avatarFileId.empty() ? "" : fileUrl(account->avatarFileId)},
                   {"openid", account->openid},
                   {"unionid", account->unionid}});
    });

    s.Get("/v1/gamesaves",
          [this, player, saveJson](const httplib::Request& request, httplib::Response& response) {
              const std::optional<Account> account = player(request, response);
              if (!account) {
                  return;
              }
              // Starts as an array so that an account without saves gets [] and not null.
              json results = json::array();
              for (const SaveRecord& save : database_.Saves(*account)) {
                  results.push_back(saveJson(save));
              }
              Reply(response, 200, json{{"results", results}});
          });

    s.Post("/v1/gamesaves",
           [this, player, saveJson](const httplib::Request& request, httplib::Response& response) {
               const std::optional<Account> account = player(request, response);
               if (!account) {
                   return;
               }
               const std::optional<json> body = Body(request, response);
               if (!body) {
                   return;
               }
               SaveRecord save;
               std::string file;
               // The checks stop at the first failure, and the file comes last so that it is
               // copied only once the small fields have passed.
               if (!TextField(*body, "name", kMaxFieldBytes, save.name) ||
                   !TextField(*body, "summary", kMaxFieldBytes, save.summary) ||
                   !IntField(*body, "modifiedAt", save.modifiedAt) ||
                   !IntField(*body, "playedTime", save.playedTime) ||
                   !TextField(*body, "file", kMaxFileBytes, file)) {
                   Error(response, 400,
                         "name, summary, modifiedAt, playedTime and a file of at most 16 MiB are "
                         "required");
                   return;
               }
               const SaveRecord stored = database_.AddSave(*account, save, file);
               spdlog::info("store: {} saved a game ({} bytes)", account->name, file.size());
               // Answers with the stored record, not the posted one, whose objectId and fileId
               // were never filled in.
               Reply(response, 200, saveJson(stored));
           });

    // The pattern must match the whole path, so an id with capitals, other characters or more than
    // 64 digits never reaches this handler.
    s.Delete(R"(/v1/gamesaves/([0-9a-f]{1,64}))",
             [this, player](const httplib::Request& request, httplib::Response& response) {
                 const std::optional<Account> account = player(request, response);
                 if (!account) {
                     return;
                 }
                 if (!database_.DeleteSave(*account, request.matches[1])) {
                     Error(response, 404, "no such save");
                     return;
                 }
                 Reply(response, 200, json{{"ok", true}});
             });

    s.Get(R"(/v1/files/([0-9a-f]{1,64}))",
          [this, player](const httplib::Request& request, httplib::Response& response) {
              const std::optional<Account> account = player(request, response);
              if (!account) {
                  return;
              }
              // The lookup takes the account as well as the id, so a client must send the session
              // header when it follows a file address.
              const std::optional<std::string> bytes = database_.File(*account, request.matches[1]);
              if (!bytes) {
                  Error(response, 404, "no such file");
                  return;
              }
              // The status is left unset, so httplib picks 200, or 206 when the request asks for a
              // byte range.
              response.set_content(*bytes, "application/octet-stream");
          });

    // Needs no session, so the game can read these lists before a player signs in; the client
    // check still applies.
    s.Get(R"(/v1/classes/([A-Za-z0-9_]{1,64}))",
          [this](const httplib::Request& request, httplib::Response& response) {
              json results = json::array();
              for (const ObjectRecord& object : database_.Objects(request.matches[1])) {
                  results.push_back({{"objectId", object.objectId}, {"itemId", object.itemId}});
              }
              Reply(response, 200, json{{"results", results}});
          });

    s.Post("/v1/compliance/startup",
           [player](const httplib::Request& request, httplib::Response& response) {
               const std::optional<Account> account = player(request, response);
               if (!account) {
                   return;
               }
               Reply(response, 200, json{{"code", account->complianceCode}});
           });

    // Only confirms that the session is valid; nothing is recorded.
    s.Post("/v1/compliance/enter",
           [player](const httplib::Request& request, httplib::Response& response) {
               if (player(request, response)) {
                   Reply(response, 200, json{{"ok", true}});
               }
           });

    s.set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                               std::exception_ptr failure) {
        std::string what = "unknown error";
        try {
            // Rethrowing is the way to get at the exception behind the pointer. Its text goes to
            // the log, while the client gets a fixed message; anything not derived from
            // std::exception keeps "unknown error".
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        spdlog::error("store: {} {} failed: {}", engine::LogSafe(request.method),
                      engine::LogSafe(request.path), engine::LogSafe(what));
        Error(response, 500, "the store failed to answer");
    });
}

}  // namespace store_server
