/*
 * Talks to the store server over HTTPS without blocking the game. Public calls build a request and
 * queue it in jobs_; one worker thread performs the requests in order and puts each answer into
 * answers_, and Poll runs those answers on the thread that calls it. mutex_ guards the two queues
 * and the stop flag, while the session and the user are touched only by the public calls and the
 * answers, so these must share one thread. Failures found before sending take the same way through
 * Poll, so a caller's callback does not run inside its own call.
 */
#include "platform/store/HttpStorePlatform.h"

#include <cctype>

#include <spdlog/spdlog.h>

#include "platform/store/StoreReplies.h"

namespace platform {
namespace {

// Storage class names go into the request path: letters, digits and "_" only.
bool IsClassName(const std::string& name) {
    // An empty name would leave the path without its last part.
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (const char c : name) {
        // The cast is needed because isalnum is undefined for negative char values. Refusing "/",
        // "." and "?" keeps a name from changing which path is requested.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

// Ids are appended to a request path as well, so they follow the same rule as class names.
bool IsObjectId(const std::string& id) {
    return IsClassName(id);
}

}  // namespace

HttpStorePlatform::HttpStorePlatform(StoreSettings settings,
                                     std::unique_ptr<HttpTransport> transport)
    : settings_(std::move(settings)),
      server_(ParseHttpsUrl(settings_.serverUrl)),
      transport_(std::move(transport)) {
    // Started in the body, when the members the worker uses have been constructed.
    worker_ = std::thread([this] { WorkerLoop(); });
}

// Waiting requests are dropped without calling their handlers, and so are answers that no Poll has
// fetched.
HttpStorePlatform::~HttpStorePlatform() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    if (transport_) {
        // The stop flag is set before this, so a worker coming back from a cancelled request
        // leaves the loop and does not take another job.
        transport_->Cancel();
    }
    wake_.notify_all();
    worker_.join();
}

void HttpStorePlatform::WorkerLoop() {
    for (;;) {
        std::pair<HttpRequest, Handler> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition is checked before sleeping and after each wake-up, so neither a
            // notification sent early nor a spurious wake-up does harm.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            // The job is moved out under the lock and performed without it, so Send and Poll do
            // not wait for the network.
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response;
        if (transport_) {
            response = transport_->Perform(job.first);
        } else {
            response.error = "this build has no HTTPS client";
        }
        // Logged before the response is moved away below. Headers and body stay out of the line,
        // because they carry the tokens and the password.
        spdlog::debug("store: {} {} -> {} {}", job.first.method, job.first.url, response.status,
                      response.error);
        const std::lock_guard<std::mutex> lock(mutex_);
        // Only stored here; the handler itself must run in Poll, since handlers change the session
        // and call back into the game.
        answers_.push_back([handler = std::move(job.second), response = std::move(response)] {
            handler(response);
        });
    }
}

void HttpStorePlatform::Send(HttpRequest request, Handler handler) {
    // Without a usable address the request never reaches the worker; its handler gets an error
    // response at the next Poll.
    if (!server_) {
        HttpResponse response;
        response.error = "the store server address \"" + settings_.serverUrl + "\" is not usable";
        Later([handler = std::move(handler), response] { handler(response); });
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.emplace_back(std::move(request), std::move(handler));
    }
    wake_.notify_one();
}

void HttpStorePlatform::Later(std::function<void()> action) {
    const std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(std::move(action));
}

void HttpStorePlatform::Poll() {
    std::deque<std::function<void()>> due;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The answers run after the lock is released, because they may call Send or Later, which
        // take the same mutex. What they add waits for the next Poll.
        due.swap(answers_);
    }
    for (std::function<void()>& answer : due) {
        answer();
    }
}

// The session token is read now, not when the worker sends, so a request keeps the session it was
// made under. Without a server the url stays empty and Send answers with an error.
HttpRequest HttpStorePlatform::MakeRequest(std::string method, const std::string& path,
                                           std::string body) const {
    HttpRequest request;
    request.method = std::move(method);
    if (server_) {
        request.url = "https://" + server_->host + ":" + std::to_string(server_->port) + path;
    }
    request.headers = {"X-Client-Id: " + settings_.clientId,
                       "X-Client-Token: " + settings_.clientToken, "Accept: application/json"};
    if (!session_.empty()) {
        request.headers.push_back("X-Session-Token: " + session_);
    }
    if (!body.empty()) {
        request.headers.push_back("Content-Type: application/json");
    }
    request.body = std::move(body);
    return request;
}

void HttpStorePlatform::ForgetSessionOn401(const HttpResponse& response) {
    // The status counts only if the exchange itself had no error. With no session left there is
    // nothing to forget, so several 401 replies in a row warn once.
    if (response.error.empty() && response.status == 401 && !session_.empty()) {
        spdlog::warn("store: the session has ended; signing in is needed again");
        session_.clear();
        user_.reset();
    }
}

// read turns the body of a successful reply into a StoreReply, so a body it cannot parse reaches
// done as a failure too. The session is dropped before done runs, so the callback already sees the
// signed-out state.
template <class T, class Read>
void HttpStorePlatform::Exchange(HttpRequest request, StoreCallback<T> done, Read read) {
    Send(std::move(request), [this, done = std::move(done), read](const HttpResponse& response) {
        ForgetSessionOn401(response);
        if (!store_json::Succeeded(response)) {
            done(StoreReply<T>::Fail(store_json::DescribeFailure(response)));
            return;
        }
        done(read(response.body));
    });
}

// On false the failure is already queued, and the caller must return without using its callback
// again.
bool HttpStorePlatform::RequireSession(const std::function<void(std::string)>& fail) {
    if (!session_.empty()) {
        return true;
    }
    Later([fail] { fail("nobody is signed in to the store"); });
    return false;
}

void HttpStorePlatform::CheckNetwork(StoreCallback<StoreDone> done) {
    Exchange<StoreDone>(MakeRequest("GET", "/v1/ping"), std::move(done),
                        [](std::string_view) { return StoreReply<StoreDone>::Ok({}); });
}

void HttpStorePlatform::CurrentUser(StoreCallback<std::optional<StoreUser>> done) {
    if (user_) {
        // The user is copied now, so a logout before the next Poll does not change this answer.
        Later([done = std::move(done), user = user_] {
            done(StoreReply<std::optional<StoreUser>>::Ok(user));
        });
        return;
    }
    // Having no account set up is a valid "nobody" here, whereas Login reports it as a failure.
    if (settings_.account.empty()) {
        Later([done = std::move(done)] {
            done(StoreReply<std::optional<StoreUser>>::Ok(std::nullopt));
        });
        return;
    }
    Login([done = std::move(done)](StoreReply<StoreUser> login) {
        if (login.ok()) {
            done(StoreReply<std::optional<StoreUser>>::Ok(std::move(*login.value)));
        } else {
            done(StoreReply<std::optional<StoreUser>>::Fail(std::move(login.error)));
        }
    });
}

void HttpStorePlatform::Login(StoreCallback<StoreUser> done) {
    if (settings_.account.empty()) {
        Later([done = std::move(done)] {
            done(StoreReply<StoreUser>::Fail("no store account is set up on this device"));
        });
        return;
    }
    HttpRequest request = MakeRequest(
        "POST", "/v1/login", store_json::WriteLogin(settings_.account, settings_.password));
    // Uses Send and not Exchange, so a 401 for a refused sign-in is reported without clearing a
    // session that already exists.
    Send(std::move(request), [this, done = std::move(done)](const HttpResponse& response) {
        if (!store_json::Succeeded(response)) {
            done(StoreReply<StoreUser>::Fail(store_json::DescribeFailure(response)));
            return;
        }
        StoreReply<store_json::LoginReply> login = store_json::ReadLogin(response.body);
        if (!login.ok()) {
            done(StoreReply<StoreUser>::Fail(std::move(login.error)));
            return;
        }
        session_ = std::move(login.value->sessionToken);
        // Copied here because the next line moves the user out. Session and user are both set
        // before done, so the callback can send signed-in requests at once.
        user_ = login.value->user;
        done(StoreReply<StoreUser>::Ok(std::move(login.value->user)));
    });
}

void HttpStorePlatform::Logout() {
    if (session_.empty()) {
        return;
    }
    // Built before the session is cleared, as the request needs the token. The local state goes at
    // once, whatever the server answers.
    Send(MakeRequest("POST", "/v1/logout"), [](const HttpResponse& response) {
        if (!store_json::Succeeded(response)) {
            spdlog::warn("store: the server did not confirm the logout: {}",
                         store_json::DescribeFailure(response));
        }
    });
    session_.clear();
    user_.reset();
}

void HttpStorePlatform::FetchProfile(StoreCallback<StoreProfile> done) {
    // The failure callback takes a copy of done, because the original is still needed when the
    // session exists.
    if (!RequireSession([done](std::string why) { done(StoreReply<StoreProfile>::Fail(why)); })) {
        return;
    }
    Exchange<StoreProfile>(MakeRequest("GET", "/v1/profile"), std::move(done),
                           store_json::ReadProfile);
}

void HttpStorePlatform::GetGameSaves(StoreCallback<std::vector<GameSave>> done) {
    if (!RequireSession(
            [done](std::string why) { done(StoreReply<std::vector<GameSave>>::Fail(why)); })) {
        return;
    }
    Exchange<std::vector<GameSave>>(MakeRequest("GET", "/v1/gamesaves"), std::move(done),
                                    store_json::ReadGameSaves);
}

void HttpStorePlatform::SaveGame(GameSaveUpload save, StoreCallback<GameSave> done) {
    if (!RequireSession([done](std::string why) { done(StoreReply<GameSave>::Fail(why)); })) {
        return;
    }
    // JSON text has to be UTF-8, so a save with other bytes yields no body and is refused before
    // anything is sent.
    std::optional<std::string> body = store_json::WriteGameSave(save);
    if (!body) {
        Later([done = std::move(done)] {
            done(StoreReply<GameSave>::Fail("the save holds text that is not UTF-8"));
        });
        return;
    }
    HttpRequest request = MakeRequest("POST", "/v1/gamesaves", std::move(*body));
    Exchange<GameSave>(std::move(request), std::move(done), store_json::ReadGameSave);
}

void HttpStorePlatform::DeleteGameSave(const std::string& objectId, StoreCallback<StoreDone> done) {
    if (!RequireSession([done](std::string why) { done(StoreReply<StoreDone>::Fail(why)); })) {
        return;
    }
    // Checked before the id is put into the path; "a/b", for example, would name a different
    // resource.
    if (!IsObjectId(objectId)) {
        Later([done = std::move(done)] {
            done(StoreReply<StoreDone>::Fail("the save id is not a store id"));
        });
        return;
    }
    Exchange<StoreDone>(MakeRequest("DELETE", "/v1/gamesaves/" + objectId), std::move(done),
                        [](std::string_view) { return StoreReply<StoreDone>::Ok({}); });
}

void HttpStorePlatform::QueryObjects(const std::string& className,
                                     StoreCallback<std::vector<StorageObject>> done) {
    // No session is required for this query, though MakeRequest still adds the token when there is
    // one.
    if (!IsClassName(className)) {
        Later([done = std::move(done), className] {
            done(StoreReply<std::vector<StorageObject>>::Fail("\"" + className +
                                                              "\" is not a storage class name"));
        });
        return;
    }
    Exchange<std::vector<StorageObject>>(MakeRequest("GET", "/v1/classes/" + className),
                                         std::move(done), store_json::ReadObjects);
}

void HttpStorePlatform::Download(const std::string& url, std::size_t maxBytes,
                                 StoreCallback<std::string> done) {
    const std::optional<HttpsUrl> target = ParseHttpsUrl(url);
    // Every request carries the client's tokens, so only a url on the store server is accepted.
    // Just its path is used; host and port come from the settings.
    if (!target || !server_ || !SameServer(*target, *server_)) {
        Later([done = std::move(done)] {
            done(StoreReply<std::string>::Fail(
                "refused to fetch a file that is not on the store server"));
        });
        return;
    }
    HttpRequest request = MakeRequest("GET", target->path);
    // Hands the caller's size limit to the transport along with the request.
    request.maxReplyBytes = maxBytes;
    Exchange<std::string>(std::move(request), std::move(done), [](std::string_view body) {
        return StoreReply<std::string>::Ok(std::string(body));
    });
}

// Only stores its arguments. It has to come before ComplianceStartup, which sends the options and
// reports through the two callbacks.
void HttpStorePlatform::ComplianceInit(ComplianceOptions options, ComplianceCallback callback,
                                       ComplianceException exception) {
    complianceOptions_ = std::move(options);
    complianceCallback_ = std::move(callback);
    complianceException_ = std::move(exception);
}

void HttpStorePlatform::ComplianceStartup(bool useTapLogin, const std::string& userIdentifier) {
    // Looks up the exception callback when it runs, so a ComplianceInit in the meantime redirects
    // the report. It covers a missing session, a failed request and an unreadable reply.
    const auto fail = [this](const std::string& why) {
        if (complianceException_) {
            complianceException_(why);
        }
    };
    if (!RequireSession(fail)) {
        return;
    }
    HttpRequest request = MakeRequest(
        "POST", "/v1/compliance/startup",
        store_json::WriteComplianceStartup(complianceOptions_, useTapLogin, userIdentifier));
    Exchange<int>(std::move(request), StoreCallback<int>([this, fail](StoreReply<int> code) {
                      if (!code.ok()) {
                          fail(code.error);
                      } else if (complianceCallback_) {
                          complianceCallback_(*code.value, {});
                      }
                  }),
                  store_json::ReadComplianceCode);
}

void HttpStorePlatform::ComplianceEnterGame() {
    // Without a session the call does nothing, and a failed report is only logged, so the game
    // start does not depend on it.
    if (session_.empty()) {
        return;
    }
    Send(MakeRequest("POST", "/v1/compliance/enter"), [](const HttpResponse& response) {
        if (!store_json::Succeeded(response)) {
            spdlog::warn("store: the compliance service did not take the game start: {}",
                         store_json::DescribeFailure(response));
        }
    });
}

void HttpStorePlatform::ComplianceLogout() {
    spdlog::debug("store: the compliance kit forgets the player");
}

}  // namespace platform
