#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The signed-in store account.
struct StoreUser {
    std::string objectId;
    std::string name;
};

// The account's public profile; avatar is the address of its picture on the store server.
struct StoreProfile {
    std::string name;
    std::string avatar;
    std::string openid;
    std::string unionid;
};

// One of the player's cloud game saves; url is where its file is downloaded.
struct GameSave {
    std::string objectId;
    std::string name;
    std::string summary;
    // Unix seconds.
    std::int64_t modifiedAt = 0;
    // Milliseconds.
    std::int64_t playedTime = 0;
    std::string url;
};

// A new game save and the text of its file.
struct GameSaveUpload {
    std::string name;
    std::string summary;
    std::int64_t modifiedAt = 0;
    std::int64_t playedTime = 0;
    std::string file;
};

// One object of a storage class ("Version", "blacklist").
struct StorageObject {
    std::string objectId;
    std::string itemId;
};

// What an answer carries when a call has nothing else to give.
struct StoreDone {};

// The answer to a store call: a value, or the reason there is none.
template <class T>
struct StoreReply {
    std::optional<T> value;
    std::string error;

    bool ok() const { return value.has_value(); }
    static StoreReply Ok(T v) { return {std::move(v), {}}; }
    static StoreReply Fail(std::string why) { return {std::nullopt, std::move(why)}; }
};

template <class T>
using StoreCallback = std::function<void(StoreReply<T>)>;

// The options the play-time compliance kit is started with.
struct ComplianceOptions {
    std::string gameIdentifier;
    bool useTimeLimit = true;
    bool usePaymentLimit = true;
    bool showSwitchAccount = false;
};

// The kit's result codes.
namespace compliance_code {
inline constexpr int kLoginSuccess = 500;
inline constexpr int kSwitchAccount = 1001;
inline constexpr int kTimeLimit = 1030;
inline constexpr int kExited = 1000;
inline constexpr int kPeriodRestrict = 1050;
inline constexpr int kOpenAlert = 1095;
inline constexpr int kRealNameStop = 9002;
}  // namespace compliance_code

using ComplianceCallback = std::function<void(int code, const std::string& message)>;
using ComplianceException = std::function<void(const std::string& message)>;

}  // namespace platform
