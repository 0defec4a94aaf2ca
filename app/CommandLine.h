#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

struct Options {
    bool headless = false;
    std::optional<int> frames;
    // Exit once the first frame showing the lobby is presented (start-up timing).
    bool untilLobby = false;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::optional<int> level;
    std::optional<std::uint64_t> seed;
    bool dev = false;
    std::string timeServer;
    std::filesystem::path report;
    std::filesystem::path screenshot;
    // The window's size, and the size of every screenshot, in pixels.
    glm::ivec2 windowSize{720, 1280};
    std::string logLevel = "info";
    // Play a run with the bot until the win or fail screen opens (or the frame limit).
    bool bot = false;
    bool infinity = false;
    // The longest a bot run may last, in game seconds.
    double botSeconds = 600.0;
    // Before the run the bot spends its gold on upgrades, cheapest first.
    bool botUpgrades = false;
    // The bot takes the rewarded-video offers a player who watches them would.
    bool botAds = false;
    // Upgrade levels stored before boot, as a player would have bought them.
    std::optional<int> powerLv;
    std::optional<int> speedLv;
    std::optional<int> soldierLv;
    // The tutorial step stored before boot (past the last step the tutorial is done).
    std::optional<int> tutorialStep;
    // Advertising settings; unset ones keep the network's offline defaults.
    std::optional<std::string> adAppId;
    std::optional<std::string> adAppKey;
    std::optional<std::string> adRewardPlacement;
    std::optional<std::string> adInterstitialPlacement;
    std::optional<std::string> adBannerPlacement;
    std::optional<std::string> adScenario;
    std::optional<float> adLoadDelay;
    std::optional<float> adFillRate;
    std::optional<float> adVideoSeconds;
    std::optional<float> adCloseAfter;
    std::string adFail = "none";
    // The store server; without it the game boots straight to the lobby and plays offline.
    std::string storeServer;
    std::string storeClientId;
    std::string storeClientToken;
    std::filesystem::path storeCaFile;
    std::string storeAccount;
    std::string storePassword;
    std::optional<double> storeTimeout;
    // "auto" (the store's start screen when a store server is set), "store" or "lobby".
    std::string startScreen = "auto";
};

// Parses argv. On --help or a bad argument the usage has been printed and exitCode holds the
// status to exit with (0 or 2).
struct ParseResult {
    Options options;
    std::optional<int> exitCode;
    // To be logged once logging is up: secrets that other users of the machine can read.
    std::vector<std::string> warnings;
};
ParseResult ParseCommandLine(int argc, char** argv);

// "WxH" with both sides 16..8192, as --window-size takes it.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text);

// $XDG_DATA_HOME/squadrun, else ~/.local/share/squadrun, else ./squadrun-data.
std::filesystem::path DefaultDataDir();
// $XDG_CONFIG_HOME/squadrun/settings.ini, else ~/.config/squadrun/settings.ini.
std::filesystem::path DefaultConfigFile();
// The content folder of the source tree this program was built from.
std::filesystem::path DefaultContentDir();

}  // namespace app
