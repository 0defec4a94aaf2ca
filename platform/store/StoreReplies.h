#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/HttpTransport.h"
#include "platform/store/StoreTypes.h"

// The store server's JSON bodies, read and written. A reply that is not the expected JSON (bad
// syntax, a field missing or of another type, a text or a list longer than the limits) is an
// error naming what is wrong; nothing of it is used.
namespace platform::store_json {

inline constexpr std::size_t kMaxListEntries = 1000;
inline constexpr std::size_t kMaxTextBytes = 4096;

// Why a reply cannot be used: the transport's error, or the HTTP status with the server's own
// short "error" text when it sent one as JSON (never an HTML page).
std::string DescribeFailure(const HttpResponse& response);
// A complete reply of status 2xx.
bool Succeeded(const HttpResponse& response);

struct LoginReply {
    StoreUser user;
    std::string sessionToken;
};
StoreReply<LoginReply> ReadLogin(std::string_view body);
StoreReply<StoreProfile> ReadProfile(std::string_view body);
StoreReply<std::vector<GameSave>> ReadGameSaves(std::string_view body);
StoreReply<GameSave> ReadGameSave(std::string_view body);
StoreReply<std::vector<StorageObject>> ReadObjects(std::string_view body);
StoreReply<int> ReadComplianceCode(std::string_view body);

std::string WriteLogin(const std::string& account, const std::string& password);
// None when a text is not UTF-8.
std::optional<std::string> WriteGameSave(const GameSaveUpload& save);
std::string WriteComplianceStartup(const ComplianceOptions& options, bool useTapLogin,
                                   const std::string& userIdentifier);

}  // namespace platform::store_json
