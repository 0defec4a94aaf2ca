#pragma once

#include <array>
#include <climits>
#include <string_view>

namespace game {

// Every stored-settings key the game reads or writes with a fixed name, its kind, the value a
// read of a missing key yields and, for ints, the range a read brings the stored value into.
// Composed keys ("SkinFrag_" + type + "_" + index, "SkinOwn_…", "DailyEvent_" + id) are built from
// the prefixes below and have a range of their own.
struct StoredKey {
    enum class Kind { kInt, kFloat, kString };
    std::string_view name;
    Kind kind;
    int intDefault = 0;
    std::string_view textDefault = {};
    int minValue = INT_MIN;
    int maxValue = INT_MAX;
};

// The bounds shared by several keys.
namespace stored_range {
inline constexpr int kMaxLevel = 100000;
// Gold, camp stock: far above what play earns, far below where sums of them could wrap.
inline constexpr int kMaxGold = 999999999;
inline constexpr int kMaxUpgradeLevel = 999;
inline constexpr int kMaxCount = INT_MAX;
}  // namespace stored_range

namespace stored_key_prefix {
inline constexpr std::string_view kSkinFrag = "SkinFrag_";
inline constexpr std::string_view kSkinOwn = "SkinOwn_";
inline constexpr std::string_view kDailyEvent = "DailyEvent_";
}  // namespace stored_key_prefix

constexpr StoredKey IntKey(std::string_view name, int def, int min, int max) {
    return {name, StoredKey::Kind::kInt, def, {}, min, max};
}
constexpr StoredKey TextKey(std::string_view name, std::string_view def = {}) {
    return {name, StoredKey::Kind::kString, 0, def};
}

inline constexpr auto kStoredKeys = [] {
    using namespace stored_range;
    return std::to_array<StoredKey>({
        // Progress and options.
        IntKey("Level", 1, 1, kMaxLevel),
        IntKey("GameGold", 0, 0, kMaxGold),
        IntKey("PowerLv", 0, 0, kMaxUpgradeLevel),
        IntKey("SpeedLv", 0, 0, kMaxUpgradeLevel),
        IntKey("SoldierLv", 0, 0, kMaxUpgradeLevel),
        IntKey("SoldierLvPro", 0, 0, kMaxUpgradeLevel),
        IntKey("OfflineLv", 0, 0, kMaxUpgradeLevel),
        IntKey("SoldierMaxNum", 33, 0, kMaxUpgradeLevel),
        TextKey("LastLoginTime"),
        IntKey("OnlineTime", 0, 0, kMaxCount),
        IntKey("OnlineTimeNoReset", 0, 0, kMaxCount),
        TextKey("QuestType", "PlayAGame"),
        IntKey("QuestPro", 0, 0, kMaxCount),
        IntKey("QuestTotalPro", 0, 0, kMaxCount),
        IntKey("CurQuestNum", 0, 0, kMaxCount),
        IntKey("TutorialPro", 1, 0, 8),
        IntKey("TraceTutorial", 0, 0, 1),
        IntKey("IsSound", 1, 0, 1),
        IntKey("IsVbOn", 1, 0, 1),
        IntKey("SkinSelectType", 0, 0, 2),
        IntKey("SkinSelectIndex", 0, 0, 7),
        // Camp stock.
        IntKey("Food", 0, 0, kMaxGold),
        IntKey("Waste", 0, 0, kMaxGold),
        IntKey("CampGold", 0, 0, kMaxGold),
        IntKey("CampLv", 0, 0, kMaxUpgradeLevel),
        IntKey("CampWorkerLv", 0, 0, kMaxUpgradeLevel),
        IntKey("CampWorkerMaxNum", 0, 0, kMaxUpgradeLevel),
        // Skins and skills.
        IntKey("SkinBuyNum", 0, 0, 8),
        IntKey("SpinBallSkill", 0, 0, kMaxUpgradeLevel),
        IntKey("SplitShootSkill", 0, 0, kMaxUpgradeLevel),
        IntKey("DashTitanSkill", 0, 0, kMaxUpgradeLevel),
        IntKey("ThrowSkill", 0, 0, kMaxUpgradeLevel),
        IntKey("TraceShootSkill", 0, 0, kMaxUpgradeLevel),
        IntKey("KnockbackSkill", 0, 0, kMaxUpgradeLevel),
        IntKey("MultiShootSkill", 0, 0, kMaxUpgradeLevel),
        IntKey("RicochetSkill", 0, 0, kMaxUpgradeLevel),
        IntKey("ShieldSkill", 0, 0, kMaxUpgradeLevel),
        // Daily bookkeeping and clock.
        TextKey("LAST_LOGIN"),
        IntKey("StartGameTime", 0, 0, kMaxCount),
        IntKey("DailyOnlineTime", 0, 0, kMaxCount),
        IntKey("DailyADTimeEvent", 0, 0, kMaxCount),
        IntKey("DailyGoldCost", 0, 0, kMaxCount),
        TextKey("SavedAfterDayTime", "11/30/2018 00:00:00 AM"),
        TextKey("InstallationTime"),
        // Offline chests.
        IntKey("ChestHoursGearSave", 0, 0, 12),
        // Cloud save.
        TextKey("SaveDataCloud"),
        TextKey("SaveDataPrefs"),
        TextKey("UPLOAD_NEXT_TIME"),
        TextKey("DOWNLOAD_NEXT_TIME"),
        IntKey("MAXLEVEL", 0, 0, kMaxLevel),
        IntKey("GOLD_COINS", 0, 0, kMaxGold),
        IntKey("GEM_COINS_DOUBLE", 0, 0, kMaxCount),
    });
}();

// The composed keys, by prefix.
inline constexpr auto kStoredKeyPrefixes = std::to_array<StoredKey>({
    IntKey(stored_key_prefix::kSkinFrag, 0, 0, stored_range::kMaxCount),
    IntKey(stored_key_prefix::kSkinOwn, 0, 0, 1),
    IntKey(stored_key_prefix::kDailyEvent, 0, 0, stored_range::kMaxCount),
});

// The entry for a fixed key name, or null.
constexpr const StoredKey* FindStoredKey(std::string_view name) {
    for (const StoredKey& key : kStoredKeys) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

// The entry for a fixed or composed key name (a composed key's entry is its prefix's), or null.
constexpr const StoredKey* FindStoredKeyOrPrefix(std::string_view name) {
    if (const StoredKey* key = FindStoredKey(name)) {
        return key;
    }
    for (const StoredKey& prefix : kStoredKeyPrefixes) {
        if (name.starts_with(prefix.name)) {
            return &prefix;
        }
    }
    return nullptr;
}

}  // namespace game
