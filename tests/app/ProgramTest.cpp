// The game program itself, as the system runs it: exit status and report when progress cannot
// be saved, quitting with a silent time server, and stored progress when it is killed.
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/SaveStorage.h"
#include "engine/io/SettingsValueText.h"
#include "engine/io/StoredSettings.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "tests/app/ProgramRun.h"

namespace app {
namespace program_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Program;
using test_support::TempDir;

std::string ReadFile(const fs::path& path) {
    const engine::StoredFileRead read = engine::ReadStoredFile(path);
    return read.bytes;
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(path, text, &error)) << error;
}

struct SaveFailureCase {
    const char* name;
    test_support::ChildLimits limits;
    bool readOnly;
};

// A read-only data folder (the game runs as another user than root, who could write anyway)
// and a full one (a file size limit far below the settings file, above the report).
TEST(ProgramTest, AFailedFinalSaveGivesAnErrorStatusAndTheReportSaysSo) {
    const SaveFailureCase cases[] = {
        {"read-only data folder", test_support::ChildLimits::Unprivileged(), true},
        {"full data folder", test_support::ChildLimits::MaxFileBytes(400), false},
    };
    for (const SaveFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path data = dir.path() / "data";
        const fs::path reports = dir.path() / "reports";
        const std::string old = R"(<map><int name="Level" value="3" /></map>)";
        WriteFile(data / "prefs.xml", old);
        fs::permissions(data / "prefs.xml", fs::perms::others_read, fs::perm_options::add);
        fs::create_directories(reports);
        test_support::OpenForOthers(dir.path());
        fs::permissions(reports, fs::perms::all);
        if (c.readOnly) {
            fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        }
        const int status = test_support::RunInChild(c.limits, [&]() -> int {
            test::ExecProgram({"--headless", "--frames", "30", "--data-dir", data.string(),
                               "--report", (reports / "report.json").string()});
        });
        EXPECT_EQ(status, App::kExitSaveFailed);
        const nlohmann::json report = test::ReadReport(reports / "report.json");
        ASSERT_TRUE(report.is_object());
        EXPECT_EQ(report["saved"], false);
        EXPECT_EQ(report["level"], 3) << "the stored level was still read";
        EXPECT_EQ(ReadFile(data / "prefs.xml"), old) << "the old file is whole";
    }
}

TEST(ProgramTest, AWritableDataFolderSavesAndExitsZero) {
    const TempDir dir;
    Program program({"--headless", "--frames", "30", "--data-dir", (dir.path() / "d").string(),
                     "--report", (dir.path() / "report.json").string()});
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_EQ(test::ReadReport(dir.path() / "report.json")["saved"], true);
}

// A UDP socket on the loopback address that never answers.
class SilentTimeServer {
public:
    SilentTimeServer() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~SilentTimeServer() { ::close(fd_); }
    SilentTimeServer(const SilentTimeServer&) = delete;
    SilentTimeServer& operator=(const SilentTimeServer&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_;
    std::uint16_t port_ = 0;
};

// The query waits up to 5 s for its reply; quitting abandons it instead of waiting.
TEST(ProgramTest, QuittingDoesNotWaitForASilentTimeServer) {
    const SilentTimeServer server;
    const TempDir dir;
    const auto start = std::chrono::steady_clock::now();
    Program program({"--headless", "--frames", "2", "--data-dir", (dir.path() / "d").string(),
                     "--time-server", server.address(), "--report",
                     (dir.path() / "report.json").string()});
    ASSERT_EQ(program.WaitFor(10s), 0);
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double run = test::ReadReport(dir.path() / "report.json")["wall_seconds"].get<double>();
    // What the process took besides its run: start-up and exit.
    EXPECT_LT(total - run, 1.0);
}

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const std::optional<int> value = text ? engine::ParseIntText(text) : std::nullopt;
    return value.value_or(fallback);
}

struct StoredProgress {
    int level = 1;
    int gold = 0;
};

// Bot runs killed at random moments, from start-up to the win screen's save: after each kill
// the settings file parses and the stored level and gold never went back. The moments spread
// over a little more than one whole run takes on this machine (about half a second headless).
// scripts/durability runs many more kills.
TEST(DurabilityTest, KilledRunsNeverCorruptOrLoseTheStoredProgress) {
    const int kills = EnvInt("SQUAD_DURABILITY_KILLS", 50);
    std::mt19937 random(static_cast<std::mt19937::result_type>(EnvInt("SQUAD_DURABILITY_SEED", 7)));
    const TempDir dir;
    const fs::path prefs = dir.path() / "prefs.xml";

    const auto start = std::chrono::steady_clock::now();
    Program first({"--headless", "--bot", "--data-dir", dir.path().string(), "--log-level", "off"});
    ASSERT_EQ(first.Wait(), 0);
    const auto wholeRun = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // Later runs can be quicker than the first (a warm start, a shorter level): the window
    // shrinks to a little more than the quickest run seen, so the moments keep landing in a run.
    std::chrono::milliseconds window = wholeRun * 13 / 10;
    StoredProgress seen{engine::StoredSettings(prefs).GetInt("Level", 1),
                        engine::StoredSettings(prefs).GetInt("GameGold", 0)};
    ASSERT_EQ(seen.level, 2) << "the first run wins level 1";
    int killed = 0;
    for (int run = 0; run < kills * 3 && killed < kills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto runStart = std::chrono::steady_clock::now();
        Program program({"--headless", "--bot", "--seed", std::to_string(run + 1), "--data-dir",
                         dir.path().string(), "--log-level", "off"});
        const std::chrono::milliseconds moment(
            std::uniform_int_distribution<long long>(0, window.count())(random));
        if (!program.WaitFor(moment)) {
            program.Kill();
            ++killed;
        } else {
            EXPECT_EQ(program.Wait(), 0);
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - runStart);
            window = std::min(window, took * 13 / 10);
        }
        const engine::StoredFileRead read = engine::ReadStoredFile(prefs);
        ASSERT_EQ(read.status, engine::StoredFileRead::Status::Read) << read.error;
        std::string error;
        const auto document = engine::StoredSettings::ParseDocument(read.bytes, &error);
        ASSERT_TRUE(document) << error << "\n" << read.bytes;
        EXPECT_EQ(document->skippedEntries, 0);
        const engine::StoredSettings settings(prefs);
        const StoredProgress now{settings.GetInt("Level", 1), settings.GetInt("GameGold", 0)};
        EXPECT_GE(now.level, seen.level);
        EXPECT_GE(now.gold, seen.gold);
        seen = now;
    }
    EXPECT_EQ(killed, kills);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
    }
}

}  // namespace program_test
}  // namespace app
