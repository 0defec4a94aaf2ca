/*
 * Turns the command line and an optional settings file into one Options value, using CLI11 for
 * parsing and range checks. Options are bound directly to the fields of the result, so parsing
 * fills them in place. Defaults that depend on the environment are added only after a successful
 * parse, for fields still empty. Secrets are checked against the raw arguments and the settings
 * file, and the resulting warnings are returned, not logged. Help and bad input set exitCode and
 * return early, so callers must look at it before using the options.
 */
#include "app/CommandLine.h"
#include "app/ExposedSecrets.h"
#include "engine/core/SourceTree.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>

namespace app {

// An environment variable that is set but empty counts as unset, so XDG_DATA_HOME="" falls through
// to HOME. The path is only composed here; no folder is created.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "squadrun";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "squadrun";
    }
    return std::filesystem::current_path() / "squadrun-data";
}

// Returns nullopt for anything but two whole sides within the limits, both limits included:
// 16x8192 passes, 15x100 does not.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text) {
    constexpr int kMinSide = 16;
    constexpr int kMaxSide = 8192;
    int width = 0;
    int height = 0;
    char tail = 0;
    // The %c is there to catch trailing text. "720x1280" converts two fields and passes,
    // "720x1280p" converts three and "720x" only one, so both are refused.
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < kMinSide ||
        height < kMinSide || width > kMaxSide || height > kMaxSide) {
        return std::nullopt;
    }
    return glm::ivec2(width, height);
}

std::filesystem::path DefaultConfigFile() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "squadrun" / "settings.ini";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".config" / "squadrun" / "settings.ini";
    }
    // With neither variable set there is no default file. The empty path then counts as not
    // readable by others in the secrets check.
    return {};
}

std::filesystem::path DefaultContentDir() {
    return engine::SourceTree() / "content";
}

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult result;
    // CLI11 keeps references to these fields until parse returns, so result has to outlive cli's
    // parsing. After a parse error some fields may already hold new values.
    Options& o = result.options;
    CLI::App cli("Squad Run: a one-finger 3D squad runner", "squadrun");
    // Every option may also be set in the settings file (INI or TOML: `time-server = "HOST"`);
    // the command line wins.
    cli.set_config("--config", DefaultConfigFile().string(),
                   "Settings file (default $XDG_CONFIG_HOME/squadrun/settings.ini)");
    cli.add_flag("--headless", o.headless, "No window and no sound; frames at a fixed 1/60 s");
    // Bound to an optional, which stays empty unless the option is given; that is how App tells
    // "no limit" from a number.
    cli.add_option("--frames", o.frames, "Exit after N frames")->check(CLI::PositiveNumber);
    cli.add_flag("--until-lobby", o.untilLobby,
                 "Exit once the first frame showing the lobby is presented");
    cli.add_option("--data-dir", o.dataDir, "Folder of the stored settings and the save file");
    cli.add_option("--content-dir", o.contentDir, "Folder of the game's content")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--level", o.level, "Store this level as the next to play before boot")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", o.seed, "Seed of the game's random generator");
    cli.add_flag("--dev", o.dev, "Developer mode: rewards at once, no advertising or analytics");
    cli.add_option("--time-server", o.timeServer,
                   "SNTP server HOST[:PORT] (default: device clock)");
    cli.add_option("--report", o.report, "Write a JSON report of the run here at exit");
    cli.add_option("--screenshot", o.screenshot,
                   "With a window: write a PNG of the last frame here at exit");
    // Parsed as text first, because the size needs its own WxH check; it is converted once the
    // parse has succeeded.
    std::string windowSize;
    cli.add_option("--window-size", windowSize,
                   "Window and screenshot size WxH (default 720x1280; 1080x1920, 1536x2048 ...)")
        ->check(
            [](const std::string& text) {
                // A CLI11 validator accepts by returning an empty string; any other text becomes
                // the error message.
                return ParseWindowSize(text) ? std::string() : "expects WxH, sides 16 to 8192";
            },
            "WxH");
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
    cli.add_flag("--bot", o.bot, "Let the bot start a run and play it to its end");
    cli.add_flag("--infinity", o.infinity, "With --bot: play the endless road");
    cli.add_option("--bot-seconds", o.botSeconds,
                   "With --bot: the longest the run may last, in game seconds (default 600)")
        ->check(CLI::Range(1.0, 86400.0));
    cli.add_flag("--bot-upgrades", o.botUpgrades,
                 "With --bot: first spend the gold on upgrades in the lobby, cheapest first");
    cli.add_flag("--bot-ads", o.botAds,
                 "With --bot: take the rewarded-video offers (an upgrade the gold does not pay "
                 "for, the skin trial, a pick screen's take-all or double, the win screen's "
                 "gold bonus)");
    // Zero is allowed for the three upgrade levels, unlike --level and --tutorial-step, which
    // start at 1.
    cli.add_option("--power-lv", o.powerLv, "Store this shot power upgrade level before boot")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--speed-lv", o.speedLv, "Store this fire rate upgrade level before boot")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--soldier-lv", o.soldierLv,
                   "Store this starting soldiers upgrade level before boot")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--tutorial-step", o.tutorialStep,
                   "Store this tutorial step before boot (1 is the first; past the last one the "
                   "tutorial is done)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--ad-app-id", o.adAppId, "Ad network app id");
    cli.add_option("--ad-app-key", o.adAppKey,
                   "Ad network app key (better kept in the settings file: `ad-app-key = \"...\"`)");
    cli.add_option("--ad-reward-placement", o.adRewardPlacement, "Rewarded video placement id");
    cli.add_option("--ad-inter-placement", o.adInterstitialPlacement, "Interstitial placement id");
    cli.add_option("--ad-banner-placement", o.adBannerPlacement, "Banner placement id");
    cli.add_option("--ad-scenario", o.adScenario, "Rewarded video scenario id");
    // The range limits are inclusive, so 0 makes a valid delay. Left out, the optional stays empty
    // and the ad settings keep their own value.
    cli.add_option("--ad-load-delay", o.adLoadDelay, "Seconds an ad takes to load (default 2)")
        ->check(CLI::Range(0.f, 3600.f));
    cli.add_option("--ad-fill-rate", o.adFillRate, "Chance 0..1 that an ad load fills (default 1)")
        ->check(CLI::Range(0.f, 1.f));
    cli.add_option("--ad-video-seconds", o.adVideoSeconds,
                   "Seconds a full-screen ad plays (default 15)")
        ->check(CLI::Range(0.f, 3600.f));
    cli.add_option("--ad-close-after", o.adCloseAfter,
                   "Seconds until a full-screen ad can be closed, forfeiting a reward before its "
                   "end (default: when it ends)")
        ->check(CLI::Range(0.f, 3600.f));
    cli.add_option("--ad-fail", o.adFail, "Make every ad load or show fail: load, show or none")
        ->check(CLI::IsMember({"none", "load", "show"}));
    cli.add_option("--store-server", o.storeServer,
                   "Store server https://HOST[:PORT] (default: none, the game plays offline)");
    cli.add_option("--store-client-id", o.storeClientId, "The game's client id at the store");
    cli.add_option("--store-client-token", o.storeClientToken,
                   "The game's client token (better kept in the settings file)");
    // The file must exist when the arguments are parsed, so a wrong path ends with the usage text
    // and status 2.
    cli.add_option("--store-ca-file", o.storeCaFile,
                   "Certificate authority the store server's certificate must chain to")
        ->check(CLI::ExistingFile);
    cli.add_option("--store-account", o.storeAccount, "The player's store account");
    cli.add_option("--store-password", o.storePassword,
                   "The store account's password (better kept in the settings file)");
    cli.add_option("--store-timeout", o.storeTimeout,
                   "Seconds a store request may take (default 15)")
        ->check(CLI::Range(0.1, 300.0));
    cli.add_option("--start-screen", o.startScreen,
                   "First screen: store (sign-in and cloud saves), lobby, or auto (store when a "
                   "store server is set)")
        ->check(CLI::IsMember({"auto", "store", "lobby"}));
    try {
        // Also reads the settings file, so a bad value in there ends up in the same handlers as a
        // bad argument.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Caught before ParseError, its base class; in the other order --help would print to
        // stderr and exit with 2.
        std::cout << cli.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        std::cerr << e.what() << "\n\n" << cli.help();
        result.exitCode = 2;
        return result;
    }
    if (!windowSize.empty()) {
        // Dereferenced without a test because the validator has already accepted this very text.
        // Without the option, the 720x1280 default stays.
        o.windowSize = *ParseWindowSize(windowSize);
    }
    // The secrets check needs the file that was really used: the one named by --config if given,
    // else the default.
    const CLI::Option* const config = cli.get_config_ptr();
    const std::filesystem::path settingsFile =
        config->count() > 0 ? config->as<std::string>() : DefaultConfigFile().string();
    // The braces build a vector of strings from the argument range, leaving out the program name.
    // The raw arguments are needed because the parsed options no longer tell where a value came
    // from.
    result.warnings = ExposedSecretWarnings({argv + 1, argv + argc}, settingsFile, o);
    if (o.dataDir.empty()) {
        o.dataDir = DefaultDataDir();
    }
    // Filled in after parsing, so the existing-folder check covers only a folder the user named,
    // not this default.
    if (o.contentDir.empty()) {
        o.contentDir = DefaultContentDir();
    }
    return result;
}

}  // namespace app
