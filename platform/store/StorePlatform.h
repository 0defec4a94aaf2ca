#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/StoreTypes.h"

namespace platform {

struct StoreSettings;

// The store platform: account, profile, cloud game saves, storage class queries, file downloads
// and the play-time compliance kit. Every call answers later: its callback (and the kit's
// callbacks) run inside Poll, on the main thread, never inside the call itself. Every call gets
// exactly one answer unless the platform is destroyed first.
class StorePlatform {
public:
    virtual ~StorePlatform() = default;

    // Whether the store can be reached at all.
    virtual void CheckNetwork(StoreCallback<StoreDone> done) = 0;

    // The remembered account, signed in again when its session has ended; none when the
    // platform remembers no account.
    virtual void CurrentUser(StoreCallback<std::optional<StoreUser>> done) = 0;
    virtual void Login(StoreCallback<StoreUser> done) = 0;
    virtual void Logout() = 0;
    virtual void FetchProfile(StoreCallback<StoreProfile> done) = 0;

    // The signed-in player's game saves, in the store's order.
    virtual void GetGameSaves(StoreCallback<std::vector<GameSave>> done) = 0;
    virtual void SaveGame(GameSaveUpload save, StoreCallback<GameSave> done) = 0;
    virtual void DeleteGameSave(const std::string& objectId, StoreCallback<StoreDone> done) = 0;
    // Every object of a storage class.
    virtual void QueryObjects(const std::string& className,
                              StoreCallback<std::vector<StorageObject>> done) = 0;
    // The bytes at `url`, which must be on the store's own server; more than maxBytes is an error.
    virtual void Download(const std::string& url, std::size_t maxBytes,
                          StoreCallback<std::string> done) = 0;

    // The compliance kit: Init keeps the options and callbacks; Startup asks for the player's
    // result code, which arrives through the callback (a failure through the exception callback).
    virtual void ComplianceInit(ComplianceOptions options, ComplianceCallback callback,
                                ComplianceException exception) = 0;
    virtual void ComplianceStartup(bool useTapLogin, const std::string& userIdentifier) = 0;
    virtual void ComplianceEnterGame() = 0;
    virtual void ComplianceLogout() = 0;

    // Runs the callbacks of the answers that have arrived.
    virtual void Poll() = 0;
};

// The platform for these settings: the HTTPS client when a server is configured and this build
// has one, else the offline platform, which cannot reach any store.
std::unique_ptr<StorePlatform> CreateStorePlatform(const StoreSettings& settings);

}  // namespace platform
