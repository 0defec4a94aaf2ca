/*
 * Plays one level by starting the game's executable as a child process and reading back the JSON
 * report it writes. PlayLevel removes the old report, turns the settings into a command line,
 * waits for the child through RunQuietly and copies the report into a RunResult. A non-zero exit
 * status or an unreadable report gives no result and puts the reason in the error text. The report
 * has a fixed name inside the data folder, so runs that overlap in time need a data folder each.
 */
#include "RunPlayer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace balance {

namespace {

// Runs argv[0] with its output discarded; the exit status, or -1 when it cannot start.
int RunQuietly(const std::vector<std::string>& args) {
    // These pointers lead into the strings of `args`, which must stay alive and unchanged until
    // the spawn is done.
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // The spawned program finds the end of its arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions take effect in the child alone, so this process keeps its own output and error
    // streams.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The path is used as it stands, without a search through PATH. The call returns an error
    // number directly, so zero means that the child was started.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    // Waiting also reaps the child, so no zombie stays behind over many runs. A child ended by a
    // signal has no exit status and counts as -1, which a real status (0 to 255) can't be mistaken
    // for.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A missing key or a value that is not a number reads as 0. A fraction is cut off: 12.7 gives 12.
int Int(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_number() ? found->get<int>() : 0;
}

double Number(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_number() ? found->get<double>() : 0.0;
}

}  // namespace

std::optional<RunResult> PlayLevel(const RunSettings& settings,
                                   const std::filesystem::path& dataDir, int level,
                                   std::uint64_t seed, std::string& error) {
    const std::filesystem::path report = dataDir / "report.json";
    std::error_code ignored;
    // Without this, a child that exits with 0 but writes nothing would have the previous run's
    // report taken for its own. A file that is not there is no problem, so the error is not looked
    // at.
    std::filesystem::remove(report, ignored);
    // Each entry reaches the child as one argument with no shell between, so paths with spaces
    // need no quotes.
    std::vector<std::string> args = {settings.program.string(),
                                     "--headless",
                                     "--bot",
                                     "--log-level",
                                     "off",
                                     "--bot-seconds",
                                     std::to_string(settings.botSeconds),
                                     "--data-dir",
                                     dataDir.string(),
                                     "--level",
                                     std::to_string(level),
                                     "--seed",
                                     std::to_string(seed),
                                     "--report",
                                     report.string()};
    if (!settings.contentDir.empty()) {
        args.insert(args.end(), {"--content-dir", settings.contentDir.string()});
    }
    if (settings.buyUpgrades) {
        args.emplace_back("--bot-upgrades");
    }
    if (settings.watchAds) {
        args.emplace_back("--bot-ads");
    }
    if (settings.infinity) {
        args.emplace_back("--infinity");
    }
    // Pointers to the optionals keep "not set" apart from 0: an unset level leaves its flag out,
    // while a level of 0 is passed on as "0".
    const std::pair<const char*, const std::optional<int>*> upgrades[] = {
        {"--power-lv", &settings.powerLv},
        {"--speed-lv", &settings.speedLv},
        {"--soldier-lv", &settings.soldierLv}};
    for (const auto& [flag, value] : upgrades) {
        if (*value) {
            args.insert(args.end(), {flag, std::to_string(**value)});
        }
    }
    const int status = RunQuietly(args);
    if (status != 0) {
        error = "level " + std::to_string(level) + " seed " + std::to_string(seed) + ": " +
                settings.program.string() + " exited with " + std::to_string(status);
        return std::nullopt;
    }
    std::ifstream in(report);
    // With exceptions off, a missing, empty or broken file gives a discarded value, which the
    // is_object test below turns away.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object() || !json.contains("result")) {
        error = "level " + std::to_string(level) + " seed " + std::to_string(seed) +
                ": no readable report in " + report.string();
        return std::nullopt;
    }
    RunResult run;
    run.level = level;
    run.seed = seed;
    const std::string result = json.value("result", "none");
    run.bought = settings.buyUpgrades;
    run.won = result == "win";
    // "win" sets both won and finished, "none" sets neither, and any other text means finished but
    // not won.
    run.finished = result != "none";
    run.squad = Int(json, "squad");
    run.runSeconds = Number(json, "run_seconds");
    run.bossSeconds = Number(json, "boss_seconds");
    run.goldGained = Int(json, "gold_gained");
    run.goldSpent = Int(json, "gold_spent");
    run.gold = Int(json, "gold");
    run.kills = Int(json, "kills");
    run.bosses = Int(json, "bosses");
    run.adOffers = Int(json, "ad_offers");
    run.state = json.value("state", "");
    run.topPanel = json.value("top_panel", "");
    // The upgrade levels sit in an object of their own; without it they keep their default of 0.
    if (const auto found = json.find("upgrades"); found != json.end() && found->is_object()) {
        run.powerLv = Int(*found, "power");
        run.speedLv = Int(*found, "speed");
        run.soldierLv = Int(*found, "soldier");
    }
    return run;
}

}  // namespace balance
