#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A failure the simulated network produces on every attempt, for trying the game's failure paths.
enum class AdForcedFailure : std::uint8_t { None, Load, Show };

// "none", "load" or "show"; nullopt for anything else.
std::optional<AdForcedFailure> ParseAdForcedFailure(std::string_view text);

// The advertising settings of the program. The ids are made-up defaults that work offline; the
// app key has no built-in value and is never written to the log.
struct AdSettings {
    std::string appId = "a3f19c27e5d04b";
    std::string appKey;
    std::string rewardedPlacement = "b7e2c94d1f3a68";
    std::string interstitialPlacement = "c1d8e3a7f29b54";
    std::string bannerPlacement = "d4a6f0b2c8e917";
    std::string scenarioId = "e9b3d5c1a7f420";

    // Real seconds from a load request to its result.
    float loadDelaySeconds = 2.f;
    // Chance in 0..1 that a load fills.
    float fillRate = 1.f;
    // Real seconds a full-screen ad plays.
    float videoSeconds = 15.f;
    // Real seconds until a full-screen ad can be closed; negative: when it ends. Closing before
    // the end of a rewarded video forfeits the reward.
    float closeAfterSeconds = -1.f;
    AdForcedFailure forcedFailure = AdForcedFailure::None;
    // Seed of the fill draws, so that a run's fills repeat.
    std::uint64_t seed = 1;
};

// The process's advertising settings, given once by the program at start-up.
class AdConfig {
public:
    // Out-of-range numbers are logged and replaced by the nearest valid value (a non-finite one
    // by the default).
    static void Configure(AdSettings settings);
    static const AdSettings& settings();

private:
    static AdSettings& Stored();
};

}  // namespace platform
