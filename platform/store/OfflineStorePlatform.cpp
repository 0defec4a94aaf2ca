/*
 * Stands in for a store client by queuing answers instead of sending requests. Most calls go
 * through Fail, which wraps the caller's callback with one shared reason and appends it to
 * answers_; Poll then runs the queue in the order of the calls.
 */
#include "platform/store/OfflineStorePlatform.h"

#include <utility>

namespace platform {
namespace {

constexpr const char* kNoServer = "no store server is configured";

}  // namespace

template <class T>
void OfflineStorePlatform::Fail(StoreCallback<T> done) {
    // The callback is moved into the queued closure because the request returns before Poll runs
    // it.
    answers_.push_back([done = std::move(done)] { done(StoreReply<T>::Fail(kNoServer)); });
}

void OfflineStorePlatform::CheckNetwork(StoreCallback<StoreDone> done) {
    Fail(std::move(done));
}

void OfflineStorePlatform::CurrentUser(StoreCallback<std::optional<StoreUser>> done) {
    // Having no account is a valid result, so this succeeds with an empty optional instead of
    // failing.
    answers_.push_back(
        [done = std::move(done)] { done(StoreReply<std::optional<StoreUser>>::Ok(std::nullopt)); });
}

void OfflineStorePlatform::Login(StoreCallback<StoreUser> done) {
    Fail(std::move(done));
}

void OfflineStorePlatform::FetchProfile(StoreCallback<StoreProfile> done) {
    Fail(std::move(done));
}

void OfflineStorePlatform::GetGameSaves(StoreCallback<std::vector<GameSave>> done) {
    Fail(std::move(done));
}

void OfflineStorePlatform::SaveGame(GameSaveUpload, StoreCallback<GameSave> done) {
    Fail(std::move(done));
}

void OfflineStorePlatform::DeleteGameSave(const std::string&, StoreCallback<StoreDone> done) {
    Fail(std::move(done));
}

void OfflineStorePlatform::QueryObjects(const std::string&,
                                        StoreCallback<std::vector<StorageObject>> done) {
    Fail(std::move(done));
}

void OfflineStorePlatform::Download(const std::string&, std::size_t,
                                    StoreCallback<std::string> done) {
    Fail(std::move(done));
}

void OfflineStorePlatform::ComplianceInit(ComplianceOptions, ComplianceCallback,
                                          ComplianceException exception) {
    // Only the exception callback is kept, since no result code will ever arrive here.
    complianceException_ = std::move(exception);
}

void OfflineStorePlatform::ComplianceStartup(bool, const std::string&) {
    // The callback is looked up when the answer runs, so an Init made between Startup and Poll
    // still counts.
    answers_.push_back([this] {
        if (complianceException_) {
            complianceException_(kNoServer);
        }
    });
}

void OfflineStorePlatform::Poll() {
    std::deque<std::function<void()>> due;
    // Swapping first lets a callback make new requests: they land in the emptied answers_ and wait
    // for the next Poll, while the loop's iterators stay valid.
    due.swap(answers_);
    for (std::function<void()>& answer : due) {
        answer();
    }
}

}  // namespace platform
