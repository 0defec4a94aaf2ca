#pragma once

#include <deque>
#include <functional>

#include "platform/store/StorePlatform.h"

namespace platform {

// The store platform when there is no store server: the network check fails, nobody is signed
// in, and every other call fails with the reason. Answers come in the next Poll, as with a
// real store.
class OfflineStorePlatform final : public StorePlatform {
public:
    void CheckNetwork(StoreCallback<StoreDone> done) override;
    void CurrentUser(StoreCallback<std::optional<StoreUser>> done) override;
    void Login(StoreCallback<StoreUser> done) override;
    void Logout() override {}
    void FetchProfile(StoreCallback<StoreProfile> done) override;
    void GetGameSaves(StoreCallback<std::vector<GameSave>> done) override;
    void SaveGame(GameSaveUpload save, StoreCallback<GameSave> done) override;
    void DeleteGameSave(const std::string& objectId, StoreCallback<StoreDone> done) override;
    void QueryObjects(const std::string& className,
                      StoreCallback<std::vector<StorageObject>> done) override;
    void Download(const std::string& url, std::size_t maxBytes,
                  StoreCallback<std::string> done) override;
    void ComplianceInit(ComplianceOptions options, ComplianceCallback callback,
                        ComplianceException exception) override;
    void ComplianceStartup(bool useTapLogin, const std::string& userIdentifier) override;
    void ComplianceEnterGame() override {}
    void ComplianceLogout() override {}
    void Poll() override;

private:
    template <class T>
    void Fail(StoreCallback<T> done);

    ComplianceException complianceException_;
    std::deque<std::function<void()>> answers_;
};

}  // namespace platform
