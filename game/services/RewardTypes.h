#pragma once

#include <optional>
#include <string_view>

namespace game {

// Advertisement formats a screen asks the facade for.
enum class EAdType {
    None = 0,
    Interstitial = 1,
    RewardVideo = 2,
};

// Kinds of rewarded-advertisement rewards; each screen acts only on its own kinds.
enum class ERewardType {
    None = 0,
    GameTreasure = 1,
    GamePowerX2 = 2,
    GameMagnet = 3,
    PowerUp = 4,
    SpeedUp = 5,
    SoldierUp = 6,
    AddGold = 7,
    CommonAddGold = 8,
    ExquisiteAddGold = 9,
    LegendaryAddGold = 10,
    Resurrection = 11,
    WinGoldReward = 12,
    OfflineReward = 13,
    SkinFrag = 14,
    TrySkin = 15,
    SoldierX2 = 16,
    ArmSelectAll = 17,
    TreasureX2 = 18,
};

// The member's name ("TreasureX2"); "?" for a value that names no member.
std::string_view ERewardTypeName(ERewardType type);
// The member with exactly this name; nullopt for any other text.
std::optional<ERewardType> ParseERewardType(std::string_view name);

}  // namespace game
