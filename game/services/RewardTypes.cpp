/*
 * Converts reward kinds to and from their names through one table indexed by the enum's value. The
 * table must keep the enum's order and length, or both directions go wrong together.
 */
#include "game/services/RewardTypes.h"

#include <array>

namespace game {

namespace {

constexpr std::array<std::string_view, 19> kNames = {
    "None",          "GameTreasure",     "GamePowerX2",      "GameMagnet",
    "PowerUp",       "SpeedUp",          "SoldierUp",        "AddGold",
    "CommonAddGold", "ExquisiteAddGold", "LegendaryAddGold", "Resurrection",
    "WinGoldReward", "OfflineReward",    "SkinFrag",         "TrySkin",
    "SoldierX2",     "ArmSelectAll",     "TreasureX2",
};

}  // namespace

std::string_view ERewardTypeName(ERewardType type) {
    // A negative value becomes a huge index in the unsigned cast and so also yields "?".
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : "?";
}

std::optional<ERewardType> ParseERewardType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<ERewardType>(i);
        }
    }
    return std::nullopt;
}

}  // namespace game
