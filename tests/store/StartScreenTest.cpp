/*
 * Runs the start screen against a store server in the same process, or against none, and checks
 * both sides: which buttons, panels and texts the player sees, and what ends up in PlayerPrefs and
 * in the server's database. A test first prepares the server, then calls Boot with the settings
 * and, where stored values matter, a function that writes them. Answers arrive over later frames,
 * so expected changes are awaited with Until, while things that must not happen get a fixed number
 * of Frames before the check. Tests that boot more than once call TearDown after each round.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"
#include "game/flow/Clock.h"
#include "game/flow/GameManager.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "store/StartScreenFixture.h"
#include "store/StoreTestSupport.h"

namespace store_test {
namespace start_screen_test {

using engine::PlayerPrefs;
using game::TaptapManager;

// A cloud file as the game writes its stored settings.
std::string CloudFile(const std::string& entries) {
    return "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n" + entries +
           "</map>\n";
}

// Takes the time from the game's own function, in seconds, so that expected throttle times are
// built from the same source as the stored ones.
std::int64_t Now() {
    return TaptapManager::GetTimeStamp();
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address leaves sin_port at 0, which asks the system for a free port; getsockname
    // then reads back the one it chose. The socket never listens and is closed, so a connection to
    // that port is refused.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// The server is a member of the fixture, so it and its database outlive an explicit TearDown and
// serve each Boot of the same test.
class StoreStartScreenTest : public StartScreenTest {
protected:
    TestStore store_;
};

TEST_F(StoreStartScreenTest, ResultCode500ShowsStartAndStartLoadsTheLobby) {
    Boot(store_.Settings());
    ASSERT_TRUE(UntilSignedIn());
    // No code was set for the account, so 500 is what the server answers for a fresh one.
    EXPECT_EQ(*screen()->complianceCode(), 500);
    EXPECT_TRUE(Shown(screen()->btn_start_obj));
    EXPECT_TRUE(Shown(screen()->btn_login_out_obj));
    EXPECT_FALSE(Shown(screen()->taptap_login_btn));
    EXPECT_EQ(screen()->user_name->text(), std::string("用户名:") + kAccount);
    EXPECT_EQ(screen()->Txt_lv->text(), "v1.2.3");
    ASSERT_TRUE(Until([this] { return Shown(screen()->head_icon); })) << "the avatar arrives";

    Tap(screen()->btn_start_obj);
    // The lobby, with the first tutorial step of a fresh save over it.
    ASSERT_TRUE(Until([] {
        // There may be no top panel while the screens change, hence the null check before the name
        // is read.
        const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
        return top && (top->gameObject().name() == "GamePanel" ||
                       top->gameObject().name() == "TutorialPanel");
    }));
    EXPECT_FALSE(screen()->transform().children().front()->gameObject().activeSelf())
        << "the start screen is hidden in the lobby";
}

// Loading the scene a second time brings a second manager with it. The first must remain the one
// in charge, with its signed-in state, and the newcomer must be gone after a few frames.
TEST_F(StoreStartScreenTest, AStartScreenLoadedAgainLeavesTheFirstInCharge) {
    Boot(store_.Settings());
    ASSERT_TRUE(UntilSignedIn());
    TaptapManager* const first = screen();
    ASSERT_TRUE(runtime_->LoadSceneAsync(game::kStartScreenScene));
    Frames(10);
    EXPECT_EQ(screen(), first);
    std::vector<TaptapManager*> managers;
    runtime_->FindObjectsOfType(managers, true);
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_TRUE(Shown(screen()->btn_start_obj));
}

TEST_F(StoreStartScreenTest, ResultCodesDecideTheStartButton) {
    struct Case {
        int code;
        bool start;
        bool realName;
    };
    // In this table only 1095 brings the start button and only 9002 the real-name pop-up. A code
    // such as 4242 shows neither, so the start button stays hidden unless the code allows it.
    const Case cases[] = {{1000, false, false}, {1030, false, false}, {1095, true, false},
                          {9002, false, true},  {1001, false, false}, {4242, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The code goes into the database before Boot, because the screen asks for it while
        // signing in.
        ASSERT_TRUE(store_.database().SetComplianceCode(kAccount, c.code));
        Boot(store_.Settings());
        ASSERT_TRUE(UntilSignedIn());
        // Most cases expect something to stay hidden, which cannot be awaited, so a few frames
        // pass to let a late change show up.
        Frames(5);
        EXPECT_EQ(*screen()->complianceCode(), c.code);
        EXPECT_EQ(Shown(screen()->btn_start_obj), c.start);
        EXPECT_EQ(Shown(screen()->taptap_shiming_pop_obj), c.realName);
        // Ends this round so that the next case can boot a new screen; the framework calls
        // TearDown once more after the test body.
        TearDown();
    }
}

TEST_F(StartScreenTest, WithoutAReachableServerTheNoNetworkPanelShows) {
    const platform::StoreSettings offline;  // no server at all
    platform::StoreSettings closed;
    closed.serverUrl = "https://127.0.0.1:" + std::to_string(ClosedPort());
    // Covers two ways of having no network: settings without a server, and an address that refuses
    // the connection. Both must end at the same panel, without a profile.
    for (const platform::StoreSettings& settings : {offline, closed}) {
        Boot(settings);
        ASSERT_TRUE(Until([this] { return Shown(screen()->no_net_panel); }));
        EXPECT_FALSE(Shown(screen()->btn_start_obj));
        EXPECT_FALSE(screen()->profile);
        TearDown();
    }
}

TEST_F(StoreStartScreenTest, LogoutAndLoginGoThroughTheirButtons) {
    Boot(store_.Settings());
    ASSERT_TRUE(UntilSignedIn());
    // The results of logging out are checked right after the tap, without waiting for the server.
    // Logging in again needs its answers and is awaited below.
    Tap(screen()->btn_login_out_obj);
    EXPECT_TRUE(Shown(screen()->taptap_login_btn));
    EXPECT_FALSE(Shown(screen()->btn_login_out_obj));
    EXPECT_FALSE(Shown(screen()->btn_start_obj));
    EXPECT_FALSE(screen()->profile);

    Tap(screen()->taptap_login_btn);
    // The wait asks for the profile and the start button together, since a profile alone does not
    // yet mean that the compliance answer allows a start.
    ASSERT_TRUE(Until([this] { return screen()->profile && Shown(screen()->btn_start_obj); }));
    EXPECT_FALSE(Shown(screen()->taptap_login_btn));
    EXPECT_TRUE(Shown(screen()->btn_login_out_obj));
}

TEST_F(StoreStartScreenTest, RetryStartsOverOnceTheServerIsBack) {
    store_.Stop();
    // Settings() returns values that TestStore keeps itself, so it works while the server is
    // stopped. database() goes through the server and must not be called until Restart.
    Boot(store_.Settings());
    ASSERT_TRUE(Until([this] { return Shown(screen()->no_net_panel); }));
    // Restart reuses the port and the data folder, so the settings already given to Boot reach the
    // new server.
    store_.Restart();
    Tap(game::FindDescendant(*screen()->no_net_panel, "m_Btn_retry")
            ->GetComponent<engine::Button>());
    ASSERT_TRUE(UntilSignedIn());
    EXPECT_FALSE(Shown(screen()->no_net_panel));
    EXPECT_TRUE(Shown(screen()->btn_start_obj));
}

TEST_F(StoreStartScreenTest, GoldAboveTheCeilingShowsTheDataErrorWithQuit) {
    Boot(store_.Settings(), [] { PlayerPrefs::SetInt("GameGold", 900000001); });
    ASSERT_TRUE(Until([this] { return Shown(screen()->data_wrong_obj_quit); }));
    // Gives a sign-in that should not happen time to show itself before the profile is checked.
    Frames(30);
    EXPECT_FALSE(screen()->profile) << "nothing else starts";
    Tap(game::FindDescendant(*screen()->data_wrong_obj_quit, "m_Btn_quit")
            ->GetComponent<engine::Button>());
    EXPECT_TRUE(runtime_->quitRequested());
}

// Follows one upload in order: the tap hides the button, the server stores the save, and only then
// is the time of the next upload written. MAXLEVEL 4 becomes the summary "MAXLEVEL:4", and the
// uploaded file holds the stored settings, here the gold of 1234.
TEST_F(StoreStartScreenTest, UploadCreatesASaveAndStartsTheThrottleOnlyOnceTheServerHasIt) {
    Boot(store_.Settings(), [] {
        PlayerPrefs::SetInt("MAXLEVEL", 4);
        PlayerPrefs::SetInt("GameGold", 1234);
    });
    ASSERT_TRUE(UntilSignedIn());
    ASSERT_TRUE(Shown(screen()->taptap_upload));
    Tap(screen()->settingUploadBtn.Get());
    EXPECT_FALSE(Shown(screen()->taptap_upload));
    // GetString gives an empty text for a key that is not there, so this holds only while no
    // throttle has been stored.
    EXPECT_EQ(PlayerPrefs::GetString("UPLOAD_NEXT_TIME"), "") << "not before the server confirms";

    const std::optional<store_server::Account> account = store_.database().FindAccount(kAccount);
    ASSERT_TRUE(Until([&] { return !store_.database().Saves(*account).empty(); }));
    ASSERT_TRUE(Until([] { return !PlayerPrefs::GetString("UPLOAD_NEXT_TIME").empty(); }));
    const std::int64_t next = std::stoll(PlayerPrefs::GetString("UPLOAD_NEXT_TIME"));
    // An upload blocks the next one for 108000 seconds, which is 30 hours. The tolerance of 5
    // seconds covers the time between storing the value and this check.
    EXPECT_NEAR(static_cast<double>(next), static_cast<double>(Now() + 108000), 5.0);

    const std::vector<store_server::SaveRecord> saves = store_.database().Saves(*account);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].summary, "MAXLEVEL:4");
    EXPECT_EQ(saves[0].name, kAccount);
    const std::string uploaded = *store_.database().File(*account, saves[0].fileId);
    EXPECT_NE(uploaded.find("<int name=\"GameGold\" value=\"1234\" />"), std::string::npos);

    ASSERT_TRUE(Until([this] { return !screen()->cloud_game_save_time->text().empty(); }));
    // The countdown starts at 30:00:00 and reads 29:59:59 one second later, so both forms are
    // accepted.
    EXPECT_TRUE(screen()->cloud_game_save_time->text().starts_with("倒计时:29:59:") ||
                screen()->cloud_game_save_time->text() == "倒计时:30:00:00");
    EXPECT_FALSE(Shown(screen()->taptap_upload));
}

TEST_F(StoreStartScreenTest, AFailedUploadShowsTheButtonAgainAndStoresNoThrottle) {
    Boot(store_.Settings(), [] { PlayerPrefs::SetInt("MAXLEVEL", 2); });
    ASSERT_TRUE(UntilSignedIn());
    // The server goes away only after the sign-in, so that the upload is the step that fails.
    store_.Stop();
    const game::test::LogCapture log;
    Tap(screen()->settingUploadBtn.Get());
    ASSERT_TRUE(Until([&] { return LoggedError(log, "the upload failed"); }));
    Frames(2);
    EXPECT_TRUE(Shown(screen()->taptap_upload));
    // Asks for the key itself: a failed upload must not even leave an empty entry.
    EXPECT_FALSE(PlayerPrefs::HasKey("UPLOAD_NEXT_TIME"));
}

TEST_F(StoreStartScreenTest, DownloadMergesTheNewestSaveKeyByKeyAndReloadsTheRecord) {
    const std::optional<store_server::Account> account = store_.database().FindAccount(kAccount);
    // The newer one by modification time was uploaded first.
    store_.database().AddSave(*account, {"", "player", "MAXLEVEL:9", 2000, 60000, ""},
                              CloudFile("    <int name=\"Level\" value=\"9\" />\n"
                                        "    <int name=\"GameGold\" value=\"5000\" />\n"
                                        "    <int name=\"PowerLv\" value=\"many\" />\n"
                                        "    <float name=\"SpeedLv\" value=\"3.0\" />\n"
                                        "    <string name=\"QuestType\">KillEnemy</string>\n"
                                        "    <string name=\"DOWNLOAD_NEXT_TIME\">1</string>\n"
                                        "    <string name=\"SaveDataCloud\">a_b-c.</string>\n"));
    // This save was added last but has the older time, 1000 against 2000. Choosing by upload order
    // would load Level 1 instead of 9.
    store_.database().AddSave(*account, {"", "player", "MAXLEVEL:1", 1000, 60000, ""},
                              CloudFile("    <int name=\"Level\" value=\"1\" />\n"));
    Boot(store_.Settings(), [] {
        PlayerPrefs::SetInt("Level", 2);
        PlayerPrefs::SetInt("PowerLv", 3);
        PlayerPrefs::SetString("LocalOnly", "kept");
    });
    ASSERT_TRUE(UntilSignedIn());
    ASSERT_TRUE(Until([this] { return Shown(screen()->taptap_download); }));
    // Fills the progress record from the local settings, so that the change from 2 to 9 below can
    // only come from the download.
    game::GameData::InitDefault();
    ASSERT_EQ(game::GameData::Level, 2);

    Tap(screen()->taptap_download);
    ASSERT_TRUE(Until([] { return PlayerPrefs::GetInt("Level") == 9; }));
    EXPECT_EQ(PlayerPrefs::GetInt("GameGold"), 5000);
    EXPECT_EQ(PlayerPrefs::GetInt("PowerLv"), 3) << "a value that is not a number is skipped";
    EXPECT_EQ(PlayerPrefs::GetInt("SpeedLv"), 0) << "float entries are ignored";
    EXPECT_EQ(PlayerPrefs::GetString("QuestType"), "KillEnemy");
    EXPECT_EQ(PlayerPrefs::GetString("LocalOnly"), "kept");
    // The cloud's SaveDataCloud arrives as SaveDataPrefs with three characters exchanged one for
    // one: "_" becomes "+", "-" becomes "/" and "." becomes "=", so "a_b-c." turns into "a+b/c=".
    EXPECT_EQ(PlayerPrefs::GetString("SaveDataPrefs"), "a+b/c=");
    const std::int64_t next = std::stoll(PlayerPrefs::GetString("DOWNLOAD_NEXT_TIME"));
    // The cloud file says 1 for this key, yet the stored value is the present time plus 129600
    // seconds, or 36 hours, set by the download itself.
    EXPECT_NEAR(static_cast<double>(next), static_cast<double>(Now() + 129600), 5.0)
        << "the cloud copy never sets the download throttle";
    EXPECT_EQ(game::GameData::Level, 9) << "the progress record follows the download";
    EXPECT_EQ(game::GameData::Gold(), 5000);
    EXPECT_FALSE(Shown(screen()->taptap_download));
    EXPECT_TRUE(screen()->local_game_save_time->text().starts_with("倒计时:36:00:00"));
    // Reads the file on disk, since values held only in memory would be lost when the game ends.
    const std::string written = ReadAll(PrefsFile());
    EXPECT_NE(written.find("<int name=\"Level\" value=\"9\" />"), std::string::npos);
}

// Both saves have the time 1500, so the time cannot decide. Level 6 was added after Level 5 and
// must win the tie.
TEST_F(StoreStartScreenTest, OfSavesWithTheSameTimeTheLaterOneIsTaken) {
    const std::optional<store_server::Account> account = store_.database().FindAccount(kAccount);
    for (const char* level : {"5", "6"}) {
        store_.database().AddSave(
            *account, {"", "player", "", 1500, 60000, ""},
            CloudFile(std::string("    <int name=\"Level\" value=\"") + level + "\" />\n"));
    }
    Boot(store_.Settings());
    ASSERT_TRUE(UntilSignedIn());
    ASSERT_TRUE(Until([this] { return Shown(screen()->taptap_download); }));
    Tap(screen()->taptap_download);
    EXPECT_TRUE(Until([] { return PlayerPrefs::GetInt("Level") == 6; }));
}

TEST_F(StoreStartScreenTest, DeletingAllSavesEmptiesTheCachedList) {
    const std::optional<store_server::Account> account = store_.database().FindAccount(kAccount);
    store_.database().AddSave(*account, {"", "player", "MAXLEVEL:9", 2000, 60000, ""},
                              CloudFile("    <int name=\"Level\" value=\"9\" />\n"));
    Boot(store_.Settings(), [] { PlayerPrefs::SetInt("Level", 2); });
    ASSERT_TRUE(UntilSignedIn());
    ASSERT_TRUE(Until([this] { return Shown(screen()->taptap_download); }));
    ASSERT_TRUE(screen()->collection);

    Tap(ButtonNamed("m_Btn_delete"));
    ASSERT_TRUE(Until([this] { return screen()->cloud_game_save->text() == "空"; }));
    EXPECT_TRUE(store_.database().Saves(*account).empty());
    EXPECT_FALSE(screen()->collection) << "no stale list stays behind";
    EXPECT_TRUE(Shown(screen()->cloud_text_obj));
    // Asks for the list again after the deletion. A list still held from before would offer the
    // deleted save and could bring Level 9 over the local 2.
    screen()->get_current_user_gamesaves();
    Frames(120);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 2) << "nothing left to download";
}

TEST_F(StoreStartScreenTest, ANewerVersionOnTheServerShowsTheTip) {
    struct Case {
        const char* newest;
        bool tip;
    };
    // The running game is 1.2.3. As plain text "1.2.10" would sort before it, but 10 is more than
    // 3, so the tip shows. "1.10" shows none although its second part is higher, and neither does
    // "1.2.x".
    for (const Case c : {Case{"1.2.10", true}, Case{"1.2.3", false}, Case{"1.10", false},
                         Case{"2.0.0", true}, Case{"1.2.x", false}}) {
        SCOPED_TRACE(c.newest);
        store_.database().AddObject("Version", c.newest);
        Boot(store_.Settings());
        ASSERT_TRUE(UntilSignedIn());
        Frames(5);
        EXPECT_EQ(Shown(screen()->update_app_tips), c.tip);
        TearDown();
        // Takes the version out again, so that the next case finds only its own on the server.
        store_.database().RemoveObject("Version", c.newest);
    }
}

TEST_F(StoreStartScreenTest, ABlacklistedPlayerSeesTheBlacklistPopUp) {
    const std::optional<store_server::Account> account = store_.database().FindAccount(kAccount);
    // The list is keyed by the account's openid, not by its name.
    store_.database().AddObject("blacklist", account->openid);
    Boot(store_.Settings());
    ASSERT_TRUE(Until([this] { return Shown(screen()->blacklistTips); }));
    Frames(60);
    EXPECT_FALSE(Shown(screen()->btn_start_obj));
    EXPECT_FALSE(screen()->complianceCode()) << "the compliance check does not start";
}

// A wall clock the test moves.
class SteppedClock final : public game::Clock {
public:
    // Returns the field as it is, so time stands still until the test moves it.
    game::DateTime Now() const override { return now; }
    game::DateTime now =
        std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
};

// Installs the clock for its lifetime.
class ClockInstalled {
public:
    explicit ClockInstalled(const game::Clock& clock) { game::Clock::Install(&clock); }
    ~ClockInstalled() { game::Clock::Install(nullptr); }
};

TEST_F(StoreStartScreenTest, TheUploadButtonComesBackOnceItsTimeHasCome) {
    SteppedClock clock;
    // Declared after the clock and therefore destroyed before it, so the game's clock is
    // uninstalled while the object it points to still exists.
    const ClockInstalled installed(clock);
    Boot(store_.Settings());
    ASSERT_TRUE(UntilSignedIn());
    struct Case {
        std::string stored;
        bool shown;
    };
    const std::int64_t now = Now();
    // Only a time ahead that an upload could have set hides the button. Empty, past and unreadable
    // values show it, and so does now + 111600, one hour beyond the longest wait of 108000
    // seconds, so a bad value cannot lock uploads for good.
    const Case cases[] = {{"", true},
                          {std::to_string(now - 10), true},
                          {std::to_string(now + 100), false},
                          {"soon", true},
                          {std::to_string(now + 108000 + 3600), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetString("UPLOAD_NEXT_TIME", c.stored);
        screen()->HandleUpdateUpLoad();
        EXPECT_EQ(Shown(screen()->taptap_upload), c.shown);
    }
    EXPECT_EQ(screen()->cloud_game_save_time->text(), "");

    PlayerPrefs::SetString("UPLOAD_NEXT_TIME", std::to_string(now + 100));
    screen()->HandleUpdateUpLoad();
    // 100 seconds are 0 hours, 1 minute and 40 seconds.
    EXPECT_EQ(screen()->cloud_game_save_time->text(), "倒计时:0:01:40");
    // Moves one second past the stored time, so that the next tick of the countdown finds it over.
    clock.now += std::chrono::seconds(101);
    Frames(70);  // the countdown ticks once a second
    EXPECT_TRUE(Shown(screen()->taptap_upload));
}

}  // namespace start_screen_test
}  // namespace store_test
