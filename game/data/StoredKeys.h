#pragma once

#include <array>
#include <string_view>

namespace game {

// Every stored-settings key the game reads or writes with a fixed name, its kind and the value a
// read of a missing key yields. Composed keys ("SkinFrag_" + type + "_" + index, "SkinOwn_…",
// "DailyEvent_" + id) are built from the prefixes at the end.
struct StoredKey {
    enum class Kind { kInt, kFloat, kString };
    std::string_view name;
    Kind kind;
    int intDefault = 0;
    std::string_view textDefault = {};
};

namespace stored_key_prefix {
inline constexpr std::string_view kSkinFrag = "SkinFrag_";
inline constexpr std::string_view kSkinOwn = "SkinOwn_";
inline constexpr std::string_view kDailyEvent = "DailyEvent_";
}  // namespace stored_key_prefix

inline constexpr auto kStoredKeys = std::to_array<StoredKey>({
    // Progress and options.
    {"Level", StoredKey::Kind::kInt, 1},
    {"GameGold", StoredKey::Kind::kInt, 0},
    {"PowerLv", StoredKey::Kind::kInt, 0},
    {"SpeedLv", StoredKey::Kind::kInt, 0},
    {"SoldierLv", StoredKey::Kind::kInt, 0},
    {"SoldierLvPro", StoredKey::Kind::kInt, 0},
    {"OfflineLv", StoredKey::Kind::kInt, 0},
    {"SoldierMaxNum", StoredKey::Kind::kInt, 33},
    {"LastLoginTime", StoredKey::Kind::kString, 0, ""},
    {"OnlineTime", StoredKey::Kind::kInt, 0},
    {"OnlineTimeNoReset", StoredKey::Kind::kInt, 0},
    {"QuestType", StoredKey::Kind::kString, 0, "PlayAGame"},
    {"QuestPro", StoredKey::Kind::kInt, 0},
    {"QuestTotalPro", StoredKey::Kind::kInt, 0},
    {"CurQuestNum", StoredKey::Kind::kInt, 0},
    {"TutorialPro", StoredKey::Kind::kInt, 1},
    {"TraceTutorial", StoredKey::Kind::kInt, 0},
    {"IsSound", StoredKey::Kind::kInt, 1},
    {"IsVbOn", StoredKey::Kind::kInt, 1},
    {"SkinSelectType", StoredKey::Kind::kInt, 0},
    {"SkinSelectIndex", StoredKey::Kind::kInt, 0},
    // Camp stock.
    {"Food", StoredKey::Kind::kInt, 0},
    {"Waste", StoredKey::Kind::kInt, 0},
    {"CampGold", StoredKey::Kind::kInt, 0},
    {"CampLv", StoredKey::Kind::kInt, 0},
    {"CampWorkerLv", StoredKey::Kind::kInt, 0},
    {"CampWorkerMaxNum", StoredKey::Kind::kInt, 0},
    // Skins and skills.
    {"SkinBuyNum", StoredKey::Kind::kInt, 0},
    {"SpinBallSkill", StoredKey::Kind::kInt, 0},
    {"SplitShootSkill", StoredKey::Kind::kInt, 0},
    {"DashTitanSkill", StoredKey::Kind::kInt, 0},
    {"ThrowSkill", StoredKey::Kind::kInt, 0},
    {"TraceShootSkill", StoredKey::Kind::kInt, 0},
    {"KnockbackSkill", StoredKey::Kind::kInt, 0},
    {"MultiShootSkill", StoredKey::Kind::kInt, 0},
    {"RicochetSkill", StoredKey::Kind::kInt, 0},
    {"ShieldSkill", StoredKey::Kind::kInt, 0},
    // Daily bookkeeping and clock.
    {"LAST_LOGIN", StoredKey::Kind::kString, 0, ""},
    {"StartGameTime", StoredKey::Kind::kInt, 0},
    {"DailyOnlineTime", StoredKey::Kind::kInt, 0},
    {"DailyADTimeEvent", StoredKey::Kind::kInt, 0},
    {"DailyGoldCost", StoredKey::Kind::kInt, 0},
    {"SavedAfterDayTime", StoredKey::Kind::kString, 0, "11/30/2018 00:00:00 AM"},
    {"InstallationTime", StoredKey::Kind::kString, 0, ""},
    // Offline chests.
    {"ChestHoursGearSave", StoredKey::Kind::kInt, 0},
    // Cloud save.
    {"SaveDataCloud", StoredKey::Kind::kString, 0, ""},
    {"SaveDataPrefs", StoredKey::Kind::kString, 0, ""},
    {"UPLOAD_NEXT_TIME", StoredKey::Kind::kString, 0, ""},
    {"DOWNLOAD_NEXT_TIME", StoredKey::Kind::kString, 0, ""},
    {"MAXLEVEL", StoredKey::Kind::kInt, 0},
    {"GOLD_COINS", StoredKey::Kind::kInt, 0},
    {"GEM_COINS_DOUBLE", StoredKey::Kind::kInt, 0},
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

}  // namespace game
