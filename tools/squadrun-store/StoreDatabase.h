#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace store_server {

struct Account {
    std::int64_t id = 0;
    std::string objectId;
    std::string name;
    std::string openid;
    std::string unionid;
    // Empty when the account has no picture.
    std::string avatarFileId;
    int complianceCode = 500;
};

struct SaveRecord {
    std::string objectId;
    std::string name;
    std::string summary;
    std::int64_t modifiedAt = 0;
    std::int64_t playedTime = 0;
    std::string fileId;
};

struct ObjectRecord {
    std::string objectId;
    std::string itemId;
};

// What the first start issues: the game's client id and its token. The token is shown only
// then; the database keeps its hash.
struct IssuedClient {
    std::string clientId;
    std::optional<std::string> clientToken;
};

// The store's data in one SQLite file: the game's client credentials, accounts with their
// passwords (salted PBKDF2 hashes), profiles and avatars, sessions (hashed tokens), game saves
// with their files, and the storage classes. Every statement takes its values as bound
// parameters. Safe to use from several threads. Errors throw std::runtime_error.
class StoreDatabase {
public:
    static constexpr int kMaxSavesPerAccount = 10;

    explicit StoreDatabase(const std::filesystem::path& file);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // The client credentials, made on the first call for this database.
    IssuedClient EnsureClient();
    bool CheckClient(std::string_view clientId, std::string_view clientToken);

    // False when the name is taken.
    bool AddAccount(const std::string& name, std::string_view password,
                    const std::string& avatarPng = {}, int complianceCode = 500);
    bool SetComplianceCode(const std::string& name, int code);
    std::optional<Account> CheckPassword(const std::string& name, std::string_view password);
    std::optional<Account> FindAccount(const std::string& name);

    // A new session token for the account; sessions last kSessionDays.
    std::string OpenSession(const Account& account);
    std::optional<Account> SessionAccount(std::string_view token);
    void CloseSession(std::string_view token);

    // Newest last (by modification time, then by upload order).
    std::vector<SaveRecord> Saves(const Account& account);
    // Keeps the account's newest kMaxSavesPerAccount saves.
    SaveRecord AddSave(const Account& account, const SaveRecord& save, const std::string& file);
    bool DeleteSave(const Account& account, const std::string& objectId);
    // A file of the account (its saves and its avatar).
    std::optional<std::string> File(const Account& account, const std::string& fileId);

    void AddObject(const std::string& className, const std::string& itemId);
    bool RemoveObject(const std::string& className, const std::string& itemId);
    std::vector<ObjectRecord> Objects(const std::string& className);

private:
    class Statement;
    void Execute(const char* sql);
    std::optional<Account> AccountWhere(const char* condition, const std::string& value);
    std::string AddFile(std::int64_t accountId, const std::string& bytes);

    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace store_server
