#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "platform/store/HttpTransport.h"
#include "platform/store/StorePlatform.h"
#include "platform/store/StoreSettings.h"
#include "platform/store/StoreUrl.h"

namespace platform {

// The store platform as a client of the store server over HTTPS. Requests run one after another
// on a worker thread; their answers are read on the main thread in Poll. The client id and token
// go with every request, the session token with every request of the signed-in player; none of
// them is logged. Files are fetched only from the configured server.
class HttpStorePlatform final : public StorePlatform {
public:
    HttpStorePlatform(StoreSettings settings, std::unique_ptr<HttpTransport> transport);
    // Ends the running request soon and drops the unanswered ones.
    ~HttpStorePlatform() override;
    HttpStorePlatform(const HttpStorePlatform&) = delete;
    HttpStorePlatform& operator=(const HttpStorePlatform&) = delete;

    void CheckNetwork(StoreCallback<StoreDone> done) override;
    void CurrentUser(StoreCallback<std::optional<StoreUser>> done) override;
    void Login(StoreCallback<StoreUser> done) override;
    void Logout() override;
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
    void ComplianceEnterGame() override;
    void ComplianceLogout() override;
    void Poll() override;

private:
    using Handler = std::function<void(const HttpResponse&)>;

    HttpRequest MakeRequest(std::string method, const std::string& path,
                            std::string body = {}) const;
    // Runs the request on the worker; `handler` gets its response inside Poll.
    void Send(HttpRequest request, Handler handler);
    // Runs `action` inside the next Poll.
    void Later(std::function<void()> action);
    // A request that needs the signed-in player fails at once without a session.
    bool RequireSession(const std::function<void(std::string)>& fail);
    // Sends a request whose 2xx JSON body `read` turns into the answer.
    template <class T, class Read>
    void Exchange(HttpRequest request, StoreCallback<T> done, Read read);
    void ForgetSessionOn401(const HttpResponse& response);
    void WorkerLoop();

    const StoreSettings settings_;
    const std::optional<HttpsUrl> server_;
    std::unique_ptr<HttpTransport> transport_;

    // Main thread only.
    std::string session_;
    std::optional<StoreUser> user_;
    ComplianceOptions complianceOptions_;
    ComplianceCallback complianceCallback_;
    ComplianceException complianceException_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<HttpRequest, Handler>> jobs_;
    std::deque<std::function<void()>> answers_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
