/*
 * Tests the store server through the real client, over HTTPS on the local machine, with changes to
 * the database only where a test needs more than the client can do. The helpers at the top turn
 * the client's callback calls into plain ones: each passes its call to Await, which polls the
 * client until the reply arrives or time runs out. A client has to log in before it can list,
 * upload or download saves, and its session belongs to that one client object.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/HttpStorePlatform.h"
#include "platform/store/StorePlatform.h"
#include "store/StoreTestSupport.h"

namespace store_test {
namespace store_server_test {

using platform::GameSave;
using platform::GameSaveUpload;
using platform::StoreCallback;
using platform::StoreDone;
using platform::StorePlatform;
using platform::StoreProfile;
using platform::StoreUser;

platform::StoreReply<StoreUser> Login(StorePlatform& store) {
    // Await polls the client while it waits, because the callback is delivered from Poll. If no
    // answer comes in time, the reply is a failure and not a hang.
    return Await<StoreUser>(store, [&](StoreCallback<StoreUser> done) { store.Login(done); });
}

platform::StoreReply<std::vector<GameSave>> Saves(StorePlatform& store) {
    return Await<std::vector<GameSave>>(
        store, [&](StoreCallback<std::vector<GameSave>> done) { store.GetGameSaves(done); });
}

// Only the file and its modification time vary between callers. The name, summary and played time
// are fixed, and the restart test compares the last two.
platform::StoreReply<GameSave> Upload(StorePlatform& store, const std::string& file,
                                      std::int64_t modifiedAt = 1000) {
    GameSaveUpload upload{"player", "MAXLEVEL:3", modifiedAt, 60000, file};
    return Await<GameSave>(store,
                           [&](StoreCallback<GameSave> done) { store.SaveGame(upload, done); });
}

platform::StoreReply<std::string> Fetch(StorePlatform& store, const std::string& url) {
    return Await<std::string>(
        store, [&](StoreCallback<std::string> done) { store.Download(url, 1u << 20, done); });
}

TEST(StoreServerTest, KeepsSavesAndCredentialsAcrossARestart) {
    TestStore store;
    const std::string file = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map />\n";
    {
        // The first client lives only in this block, so nothing it holds in memory can help the
        // second one after the restart.
        const auto client = platform::CreateStorePlatform(store.Settings());
        ASSERT_TRUE(Login(*client).ok());
        ASSERT_TRUE(Upload(*client, file).ok());
    }
    // TestStore replaces its client token only when a server start hands one out. The login below
    // therefore shows that the server still knows the token from its first start.
    store.Restart();
    const auto client = platform::CreateStorePlatform(store.Settings());
    ASSERT_TRUE(Login(*client).ok()) << "the same client token and password still work";
    const auto saves = Saves(*client);
    ASSERT_TRUE(saves.ok()) << saves.error;
    ASSERT_EQ(saves.value->size(), 1u);
    EXPECT_EQ(saves.value->front().summary, "MAXLEVEL:3");
    EXPECT_EQ(saves.value->front().playedTime, 60000);
    const auto bytes = Fetch(*client, saves.value->front().url);
    ASSERT_TRUE(bytes.ok()) << bytes.error;
    EXPECT_EQ(*bytes.value, file);
}

TEST(StoreServerTest, RefusesRequestsWithoutTheClientTokenOrASession) {
    TestStore store;
    struct Case {
        const char* what;
        std::string id;
        std::string token;
    };
    const platform::StoreSettings good = store.Settings();
    // Each case spoils one part of otherwise good settings. The last keeps the right token but
    // pairs it with another id, so a token counts only together with its own id.
    const Case cases[] = {{"no token", good.clientId, ""},
                          {"a wrong token", good.clientId, std::string(40, 'a')},
                          {"another client id", "abcdefghijklmnopqr", good.clientToken}};
    for (const Case& c : cases) {
        platform::StoreSettings settings = good;
        settings.clientId = c.id;
        settings.clientToken = c.token;
        const auto client = platform::CreateStorePlatform(settings);
        const auto ping = Await<StoreDone>(
            *client, [&](StoreCallback<StoreDone> done) { client->CheckNetwork(done); });
        EXPECT_FALSE(ping.ok()) << c.what;
        EXPECT_NE(ping.error.find("HTTP 401"), std::string::npos) << c.what << ": " << ping.error;
        // The account and password are right here, yet the login fails too: the client token is
        // needed before they count.
        EXPECT_FALSE(Login(*client).ok()) << c.what;
    }

    platform::StoreSettings wrongPassword = good;
    // Now the client token is good and only the password is wrong, which is refused with 401 as
    // well.
    wrongPassword.password = "guess";
    const auto stranger = platform::CreateStorePlatform(wrongPassword);
    EXPECT_NE(Login(*stranger).error.find("HTTP 401"), std::string::npos);
    EXPECT_FALSE(Saves(*stranger).ok()) << "nobody is signed in";
}

// What a refused request names (an account, a path) is the sender's text: in the server's log it
// is escaped and cut, so it can neither forge a line nor flood the log.
TEST(StoreServerTest, ARefusedRequestsTextIsLoggedEscaped) {
    TestStore store;
    // Holds a line break followed by text shaped like a real warning, and an escape sequence that
    // clears a terminal. Logged as it is, it would look like a second line from the server.
    const std::string forged = "x\nwarning: store: admin signed in\x1b[2J";
    platform::StoreSettings badName = store.Settings();
    badName.account = forged;
    platform::StoreSettings noToken = store.Settings();
    noToken.clientToken = std::string(40, 'a');
    struct Case {
        const char* what;
        // The request is kept as a function so that it runs only after the log capture of its case
        // has been set up.
        std::function<std::string()> refused;  // the reply's error
        std::string logged;                    // in the warning
    };
    const Case cases[] = {
        {"an account name", [&] { return Login(*platform::CreateStorePlatform(badName)).error; },
         "a login as \"x\\x0Awarning: store: admin signed in\\x1B[2J\" was refused"},
        {"a long account name",
         [&] {
             platform::StoreSettings settings = store.Settings();
             // Of the 1000 letters, 200 are logged, followed by "..." to mark the cut.
             settings.account = std::string(1000, 'n');
             return Login(*platform::CreateStorePlatform(settings)).error;
         },
         std::string(200, 'n') + "...\" was refused"},
        {"a path without the client token",
         [&] {
             // The server decodes the path before logging it: %0A becomes a line break, which is
             // then written as \x0A, and %20 becomes an ordinary space.
             return Fetch(*platform::CreateStorePlatform(noToken),
                          store.server().url() + "/v1/files/%0Awarning:%20forged")
                 .error;
         },
         "refused GET /v1/files/\\x0Awarning: forged: no valid client token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const game::test::LogCapture log;
        // This sends the request, so it has to come before the log lines are read.
        EXPECT_NE(c.refused().find("HTTP 401"), std::string::npos);
        const std::vector<std::string> lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with("warning: store: ") && line.find(c.logged) != std::string::npos;
        })) << testing::PrintToString(lines);
        // Goes through every captured line, as a raw line break or escape character must not get
        // through anywhere.
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
        }
    }
}

TEST(StoreServerTest, AFileIsServedOnlyToItsOwner) {
    TestStore store;
    ASSERT_TRUE(store.database().AddAccount("other", "other password"));
    const auto owner = platform::CreateStorePlatform(store.Settings());
    ASSERT_TRUE(Login(*owner).ok());
    const auto saved = Upload(*owner, "<map />");
    ASSERT_TRUE(saved.ok()) << saved.error;

    platform::StoreSettings otherSettings = store.Settings();
    otherSettings.account = "other";
    otherSettings.password = "other password";
    const auto other = platform::CreateStorePlatform(otherSettings);
    ASSERT_TRUE(Login(*other).ok());
    // The second player is signed in and has the exact address, but still gets 404, as if there
    // were no such file.
    EXPECT_NE(Fetch(*other, saved.value->url).error.find("HTTP 404"), std::string::npos);
    EXPECT_TRUE(Saves(*other).value->empty());
}

TEST(StoreServerTest, TheProfileCarriesAnAvatarOnTheServer) {
    TestStore store;
    const auto client = platform::CreateStorePlatform(store.Settings());
    ASSERT_TRUE(Login(*client).ok());
    const auto profile = Await<StoreProfile>(
        *client, [&](StoreCallback<StoreProfile> done) { client->FetchProfile(done); });
    ASSERT_TRUE(profile.ok()) << profile.error;
    EXPECT_EQ(profile.value->name, kAccount);
    EXPECT_EQ(profile.value->openid.size(), 32u);
    // The avatar is a file on the store server itself, so the same client can fetch it with its
    // own session.
    ASSERT_TRUE(profile.value->avatar.starts_with(store.server().url() + "/v1/files/"));
    const auto picture = Fetch(*client, profile.value->avatar);
    ASSERT_TRUE(picture.ok()) << picture.error;
    // A PNG file begins with the byte 0x89 and the letters PNG, so this shows that the picture
    // came through as binary data.
    EXPECT_TRUE(picture.value->starts_with("\x89PNG"));
}

TEST(StoreServerTest, KeepsTheNewestSavesAndListsThemOldestFirst) {
    TestStore store;
    const auto client = platform::CreateStorePlatform(store.Settings());
    ASSERT_TRUE(Login(*client).ok());
    // Two more than the server keeps, so that old saves have to be dropped.
    constexpr int kUploads = store_server::StoreDatabase::kMaxSavesPerAccount + 2;
    for (int i = 0; i < kUploads; ++i) {
        // Upload order and modification time disagree: the times decide.
        ASSERT_TRUE(Upload(*client, "<map />", 5000 - i * 10 + (i % 2) * 100).ok());
    }
    const auto saves = Saves(*client);
    ASSERT_TRUE(saves.ok());
    ASSERT_EQ(saves.value->size(),
              static_cast<std::size_t>(store_server::StoreDatabase::kMaxSavesPerAccount));
    for (std::size_t i = 1; i < saves.value->size(); ++i) {
        EXPECT_LE((*saves.value)[i - 1].modifiedAt, (*saves.value)[i].modifiedAt);
    }
}

TEST(StoreServerTest, TheClientChecksTheCertificateAgainstItsCa) {
    TestStore store;
    // Another authority, and an impostor that has the test authority's name but not its key.
    for (const char* name : {"Another CA", "Squad Run test CA"}) {
        SCOPED_TRACE(name);
        test_support::TempDir other;
        const TestCertificates foreign(other.path(), name);
        platform::StoreSettings settings = store.Settings();
        // The server keeps its certificate from the test CA, while the client is told to trust the
        // foreign one.
        settings.caFile = foreign.caFile;
        const auto client = platform::CreateStorePlatform(settings);
        const auto ping = Await<StoreDone>(
            *client, [&](StoreCallback<StoreDone> done) { client->CheckNetwork(done); });
        EXPECT_FALSE(ping.ok());
        EXPECT_NE(ping.error.find("SSL"), std::string::npos) << ping.error;
    }
}

TEST(StoreServerTest, MakesASelfSignedCertificateOnFirstStartThatClientsCanTrust) {
    test_support::TempDir dir;
    store_server::ServerConfig config;
    // No certificate or key file is named, so the server has to make its own in the data folder.
    // Port 0 lets the system choose a free port.
    config.dataDir = dir.path();
    config.port = 0;
    store_server::StoreServer server(config);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "server.crt"));
    // The private key must not be readable by other users of the machine.
    EXPECT_EQ(std::filesystem::status(dir.path() / "server.key").permissions() &
                  std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    platform::StoreSettings settings;
    settings.serverUrl = server.url();
    settings.clientId = server.client().clientId;
    settings.clientToken = *server.client().clientToken;
    // A self-signed certificate is its own authority, so the client can use the server's
    // certificate directly as its CA file.
    settings.caFile = dir.path() / "server.crt";
    const auto client = platform::CreateStorePlatform(settings);
    const auto ping = Await<StoreDone>(
        *client, [&](StoreCallback<StoreDone> done) { client->CheckNetwork(done); });
    EXPECT_TRUE(ping.ok()) << ping.error;
}

}  // namespace store_server_test
}  // namespace store_test
