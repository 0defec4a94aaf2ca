#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace balance {

// One bot run of the game, as its report tells it.
struct RunResult {
    int level = 0;
    std::uint64_t seed = 0;
    bool won = false;
    bool finished = false;  // the win or fail screen opened before the time limit
    int squad = 0;
    double runSeconds = 0.0;
    double bossSeconds = 0.0;
    int goldGained = 0;
    int goldSpent = 0;
    int gold = 0;
    int kills = 0;
    int powerLv = 0;
    int speedLv = 0;
    int soldierLv = 0;
    bool bought = false;  // a campaign run: the bot bought its upgrades
    int bosses = 0;
    int adOffers = 0;      // rewarded-video offers the bot pressed
    std::string state;     // the run state at the end
    std::string topPanel;  // the screen on top at the end
};

// What every run of a balance job shares.
struct RunSettings {
    std::filesystem::path program;     // the game's executable
    std::filesystem::path contentDir;  // empty: the game's default
    double botSeconds = 600.0;
    bool buyUpgrades = false;
    bool watchAds = false;  // the bot takes the rewarded-video offers
    bool infinity = false;  // the endless road instead of a level
    std::optional<int> powerLv;
    std::optional<int> speedLv;
    std::optional<int> soldierLv;
};

// Plays `level` headless with the bot in `dataDir` (whose stored progress it keeps and changes)
// and reads its report. None when the program cannot run or writes no readable report; the
// reason goes to `error`.
std::optional<RunResult> PlayLevel(const RunSettings& settings,
                                   const std::filesystem::path& dataDir, int level,
                                   std::uint64_t seed, std::string& error);

}  // namespace balance
