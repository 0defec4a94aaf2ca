// The start screen against a store server that misbehaves: every bad reply is logged, changes
// nothing in the stored settings and crashes nothing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/io/PlayerPrefs.h"
#include "store/StartScreenFixture.h"
#include "store/StoreTestSupport.h"

namespace store_test {
namespace hostile_store_test {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

void Json(httplib::Response& response, const std::string& body) {
    response.set_content(body, "application/json");
}

// The entries must bring their own line breaks, since the closing tag follows them directly.
std::string SettingsFile(const std::string& entries) {
    return "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n" + entries +
           "</map>\n";
}

// A store server of our own making that answers like the real one, except where a case puts
// a handler of its own.
class FakeStore {
public:
    // Every route is registered before the listening thread starts, so no request can arrive while
    // handlers are still being added.
    FakeStore(const TestCertificates& certificates, std::map<std::string, Handler> overrides)
        : server_(certificates.certificateFile.c_str(), certificates.keyFile.c_str()),
          overrides_(std::move(overrides)) {
        Serve("/v1/ping", [](const auto&, auto& r) { Json(r, R"({"ok":true})"); });
        Serve("/v1/login", [](const auto&, auto& r) {
            Json(r, R"({"objectId":"u1","name":"player","sessionToken":"s1"})");
        });
        Serve("/v1/profile", [](const auto&, auto& r) {
            Json(r, R"({"name":"player","avatar":"","openid":"o1","unionid":"n1"})");
        });
        Serve("/v1/classes/Version", [](const auto&, auto& r) { Json(r, R"({"results":[]})"); });
        Serve("/v1/classes/blacklist", [](const auto&, auto& r) { Json(r, R"({"results":[]})"); });
        Serve("/v1/compliance/startup", [](const auto&, auto& r) { Json(r, R"({"code":500})"); });
        Serve("/v1/compliance/enter", [](const auto&, auto& r) { Json(r, R"({"ok":true})"); });
        // The handler captures `this` because the address of the file contains the port, which is
        // not known yet at this point. It calls url() for each request, when port_ has been set.
        Serve("/v1/gamesaves", [this](const auto&, auto& r) {
            Json(r, R"({"results":[{"objectId":"a1","name":"player","summary":"MAXLEVEL:5",)"
                    R"("modifiedAt":100,"playedTime":60000,"url":")" +
                        url() + R"(/v1/files/f1"}]})");
        });
        // The regular file holds 777 gold where the test stores 10, so a download that was applied
        // would show in the stored settings.
        Serve("/v1/files/f1", [](const auto&, auto& r) {
            r.set_content(SettingsFile("    <int name=\"GameGold\" value=\"777\" />\n"),
                          "application/octet-stream");
        });
        // The system picks a free port. Binding here and not in the thread makes url() valid as
        // soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeStore() {
        // Stopping the server lets listen_after_bind return, which the join waits for. A thread
        // still joinable when destroyed would end the process.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    // A handler from the case replaces the normal one for its path, under both GET and POST, so a
    // case need not say which method the client uses. An override for a path the constructor does
    // not serve has no effect.
    void Serve(const std::string& path, Handler normal) {
        const auto found = overrides_.find(path);
        Handler handler = found != overrides_.end() ? found->second : normal;
        server_.Get(path, handler);
        server_.Post(path, handler);
    }

    httplib::SSLServer server_;
    std::map<std::string, Handler> overrides_;
    int port_ = 0;
    std::thread thread_;
};

// A TCP peer that is no store at all: it resets every connection, or holds it and says nothing.
class RawPeer {
public:
    explicit RawPeer(bool reset) : reset_(reset) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // From here on the kernel completes connections by itself, even before the thread accepts
        // them.
        listen(listener_, 8);
        socklen_t length = sizeof address;
        // The port was left at 0, so bind chose a free one; this reads back which.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Accept(); });
    }
    ~RawPeer() {
        // The flag is set before the listener is shut down, so the loop also ends if accept has
        // just returned a connection. On Linux the shutdown wakes an accept that is waiting and
        // makes it fail.
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
        // The accept thread fills held_ without a lock, so it is read only after the join.
        for (const int fd : held_) {
            close(fd);
        }
    }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    void Accept() {
        while (!stopping_) {
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) {
                return;
            }
            if (reset_) {
                // Lingering switched on with a time of 0 makes close send a reset instead of the
                // usual orderly end.
                const linger abort{1, 0};
                setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                close(fd);
            } else {
                // The open socket is neither read nor written, so the client's TLS handshake gets
                // no answer and only its own timeout ends the wait.
                held_.push_back(fd);
            }
        }
    }

    const bool reset_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::vector<int> held_;
    std::thread thread_;
};

// One bad answer and what should follow from it. The rows are aggregates, so their values follow
// the order of the members: a row may leave out `download`, but has to give `reset` to reach
// `error`.
struct HostileCase {
    const char* name;
    // The path answered badly, with its handler; none: a raw peer instead of a store.
    const char* path;
    Handler handler;
    // For a raw peer: reset connections (else hold them silently).
    bool reset = false;
    // What the logged error says.
    const char* error;
    // Whether the player can still press download (the list came in).
    bool download = true;
};

// GoogleTest finds this function by the type of its argument and prints a case by name instead of
// as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<HostileCase> Cases() {
    // Both helpers copy the body into the handler they return, because it runs later on a server
    // thread, when the local strings here are gone.
    const auto file = [](std::string bytes) {
        return [bytes](const httplib::Request&, httplib::Response& r) {
            r.set_content(bytes, "application/octet-stream");
        };
    };
    const auto saves = [](std::string body) {
        return [body](const httplib::Request&, httplib::Response& r) { Json(r, body); };
    };
    std::string manySaves = R"({"results":[)";
    // 1500 entries are well over the 1000 named in the expected error. The comma goes before each
    // entry but the first, which keeps the list valid JSON, so its length is the only thing wrong.
    for (int i = 0; i < 1500; ++i) {
        manySaves +=
            std::string(i ? "," : "") +
            R"({"objectId":"a","modifiedAt":1,"playedTime":1,"url":"https://127.0.0.1:1/"})";
    }
    manySaves += "]}";
    // Rows that spoil the list, the connection or the compliance check end with false, as there is
    // nothing to press. The file rows and ForeignUrl let the list in and keep the default. Two
    // rows sit just past a limit: 16 * 1024 * 1024 = 16777216 spaces plus the XML around them, and
    // 900000001 gold against 900000000.
    return {
        {"TimeOut", "/v1/files/f1",
         [](const httplib::Request&, httplib::Response& r) {
             // 1500 ms is three times the 0.5 s request timeout the test sets, so the client gives
             // up before this reply is sent.
             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             r.set_content("late", "text/plain");
         },
         false, "timed out"},
        {"Reset", nullptr, {}, true, "cannot be reached", false},
        {"ServerErrorWithHtml", "/v1/gamesaves",
         [](const httplib::Request&, httplib::Response& r) {
             // The body is not JSON, yet the log must name the status and not a parse error.
             r.status = 503;
             r.set_content("<html><body><h1>Service Unavailable</h1></body></html>", "text/html");
         },
         false, "HTTP 503", false},
        {"InvalidJson", "/v1/gamesaves", saves(R"({"results":[{"objectId":)"), false,
         "not valid JSON", false},
        {"WrongTypes", "/v1/gamesaves",
         saves(R"({"results":[{"objectId":7,"modifiedAt":"soon","playedTime":1,"url":1}]})"), false,
         "is not a text", false},
        {"HugeList", "/v1/gamesaves", saves(manySaves), false, "more than 1000", false},
        {"FileOverTheLimit", "/v1/files/f1",
         file(SettingsFile(std::string(16u * 1024u * 1024u, ' '))), false, "larger than"},
        {"TruncatedFile", "/v1/files/f1",
         [](const httplib::Request&, httplib::Response& r) {
             // The reply announces 4096 bytes. The first call, at offset 0, sends the 46 bytes of
             // `part`; the next call comes with offset 46 and returns false, so the body ends
             // short.
             r.set_content_provider(4096, "application/octet-stream",
                                    [](size_t offset, size_t, httplib::DataSink& sink) {
                                        if (offset > 0) {
                                            return false;  // hang up halfway
                                        }
                                        const std::string part =
                                            "<?xml version='1.0'?><map><int name=\"GameGold\"";
                                        sink.write(part.data(), part.size());
                                        return true;
                                    });
         },
         false, "cannot be downloaded"},
        {"Doctype", "/v1/files/f1",
         file("<?xml version='1.0'?>\n<!DOCTYPE map [<!ENTITY gold \"999\">]>\n"
              "<map><int name=\"GameGold\" value=\"&gold;\" /></map>\n"),
         false, "DOCTYPE"},
        {"ForeignUrl", "/v1/gamesaves",
         saves(R"({"results":[{"objectId":"a1","modifiedAt":1,"playedTime":1,)"
               R"("url":"https://files.example.com/v1/files/f1"}]})"),
         false, "not on the store server"},
        {"GoldAboveTheCeiling", "/v1/files/f1",
         file(SettingsFile("    <int name=\"GameGold\" value=\"900000001\" />\n")), false,
         "above 900000000"},
        {"NoAnswerEver", nullptr, {}, false, "cannot be reached", false},
        {"ComplianceServiceFails", "/v1/compliance/startup",
         [](const httplib::Request&, httplib::Response& r) {
             // The text in the body has to reach the log together with the status.
             r.status = 500;
             Json(r, R"({"error":"the kit is down"})");
         },
         false, "the compliance check failed: the store answered HTTP 500: the kit is down", false},
    };
}

class HostileStoreTest : public StartScreenTest, public testing::WithParamInterface<HostileCase> {
protected:
    // Declared before the certificates, which are built from its path; members are initialised in
    // this order.
    test_support::TempDir certificatesDir_;
    TestCertificates certificates_{certificatesDir_.path()};
};

TEST_P(HostileStoreTest, LeavesTheStoredSettingsUntouchedAndLogsWhy) {
    const HostileCase& c = GetParam();
    std::unique_ptr<FakeStore> fake;
    std::unique_ptr<RawPeer> peer;
    platform::StoreSettings settings;
    if (c.path != nullptr) {
        fake = std::make_unique<FakeStore>(certificates_,
                                           std::map<std::string, Handler>{{c.path, c.handler}});
        settings.serverUrl = fake->url();
    } else {
        peer = std::make_unique<RawPeer>(c.reset);
        settings.serverUrl = peer->url();
    }
    settings.clientId = "abcdefghijklmnopqr";
    settings.clientToken = std::string(40, 'x');
    settings.caFile = certificates_.caFile;
    settings.account = "player";
    settings.password = "pw";
    // Half a second each lets a silent peer or a late reply fail well within the 10 seconds
    // allowed for the error to appear.
    settings.connectTimeoutSeconds = 0.5;
    settings.requestTimeoutSeconds = 0.5;

    // Capturing starts before Boot, because some cases already fail while the screen is starting.
    const game::test::LogCapture log;
    Boot(settings, [] {
        engine::PlayerPrefs::SetInt("GameGold", 10);
        engine::PlayerPrefs::SetInt("Level", 3);
        engine::PlayerPrefs::SetString("UPLOAD_NEXT_TIME", "");
    });
    // Boot has saved the prepared keys by now. The check for an empty text keeps a missing file
    // from passing as unchanged.
    const std::string before = ReadAll(PrefsFile());
    ASSERT_FALSE(before.empty());

    if (c.download) {
        ASSERT_TRUE(Until([this] { return Shown(screen()->taptap_download); }));
        Tap(screen()->taptap_download);
    }
    EXPECT_TRUE(Until([&] { return LoggedError(log, c.error); }, 10.0)) << c.error;
    // A wrong write could come after the error was logged. The extra frames give it time to happen
    // and the flush brings it to disk, where the comparison can see it.
    Frames(30);
    runtime_->FlushStorage();
    EXPECT_EQ(ReadAll(PrefsFile()), before);
    runtime_.reset();  // its client lets go of the peer first
}

// The case name becomes the end of the test name, such as /TimeOut, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Replies, HostileStoreTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace hostile_store_test
}  // namespace store_test
