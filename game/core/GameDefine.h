/*
 * Fixes the exact text of names that separate parts of the game must agree on, along with one
 * starting number. The constants nested in Listener name events for the bus, and the rest are tags
 * and stored-setting keys. Nothing here runs or holds state. The views point at string literals,
 * which live as long as the program, so code may keep them without copying the text.
 */
#pragma once

#include <string_view>

namespace game {

// Names shared across the game: stored-setting keys, tag names, one tuning number, and the names
// of the event bus's events.
struct GameDefine {
    // The bus finds an event by its whole, case-sensitive text, so a sender and a listener meet
    // only when both pass equal strings. A misspelled literal used in place of a constant still
    // compiles and reaches nobody. Two constants with equal text would share one listener list and
    // one set of argument types, so each new name has to be distinct.
    struct Listener {
        static constexpr std::string_view PlayerHpUpdate = "PlayerHpUpdate";
        static constexpr std::string_view ObsHpUpdate = "ObsHpUpdate";
        static constexpr std::string_view CharacterFire = "CharacterFire";
        static constexpr std::string_view PlayerSkillLevelUp = "PlayerSkillLevelUp";
        // A separate event from PlayerSkillLevelUp, although it begins with the same text: the bus
        // does not match prefixes, so a broadcast of one does not reach the listeners of the
        // other.
        static constexpr std::string_view PlayerSkillLevelUpUI = "PlayerSkillLevelUpUI";
        static constexpr std::string_view BossTimeEnd = "BossTimeEnd";
        static constexpr std::string_view BossHit = "BossHit";
        static constexpr std::string_view BossHpRefresh = "BossHpRefresh";
        static constexpr std::string_view ShootSpeed = "ShootSpeed";
        static constexpr std::string_view GameRestart = "GameRestart";
        static constexpr std::string_view GameBack = "GameBack";
        static constexpr std::string_view CalOffline = "CalOffline";
        static constexpr std::string_view UnknowDoor = "UnknowDoor";
        static constexpr std::string_view Quest = "Quest";
        static constexpr std::string_view GamePanelUI = "GamePanelUI";
        static constexpr std::string_view WeaponChange = "WeaponChange";
        static constexpr std::string_view GameReset = "GameReset";
        static constexpr std::string_view CampLvUp = "CampLvUp";
        static constexpr std::string_view ResetRoad = "ResetRoad";
        static constexpr std::string_view ChangeRoadSkin = "ChangeRoadSkin";
        static constexpr std::string_view BossDead = "BossDead";
        static constexpr std::string_view RewardAdLoaded = "RewardAdLoaded";
        static constexpr std::string_view SkinSelect = "SkinSelect";
        // Has its own listener list, so its argument types may differ from those of SkinSelect.
        static constexpr std::string_view SkinSelect2 = "SkinSelect2";
        static constexpr std::string_view LevelUp = "LevelUp";
        static constexpr std::string_view SkinUnlock = "SkinUnlock";
        static constexpr std::string_view RefreshAdIcon = "RefreshAdIcon";
    };

    // Tag names; the run code compares against its own capitalised tags, not these.
    static constexpr std::string_view soldiertag = "soldier";
    static constexpr std::string_view playertag = "player";
    // Begins with the text of playertag, so tags have to be compared whole: a prefix test for
    // "player" would accept this one too.
    static constexpr std::string_view targettag = "playertarget";

    // The start and reset value of the progress record's AddReduceRate.
    static constexpr int doorChangeRate = 80;

    // Stored-setting keys. GameLevelSave is the same key as Level; SkinFrag and DailyEvent are
    // prefixes of composed keys.
    static constexpr std::string_view GameLevelSave = "Level";
    // The string, not the constant's name, identifies a stored value. Renaming a constant is
    // harmless, but changing its text leaves values saved under the old text unread.
    static constexpr std::string_view AdLockNum = "AdLockNum";
    static constexpr std::string_view SkinFrag = "SkinFrag";
    static constexpr std::string_view SkinOwn = "SkinOwn";
    static constexpr std::string_view GameGold = "GameGold";
    static constexpr std::string_view PowerLv = "PowerLv";
    static constexpr std::string_view SpeedLv = "SpeedLv";
    static constexpr std::string_view SoldierLv = "SoldierLv";
    // Equals SoldierLv followed by "Pro", so a key composed by appending to SoldierLv must not use
    // that suffix.
    static constexpr std::string_view SoldierLvPro = "SoldierLvPro";
    // A write through this name is also seen through GameLevelSave. Changing the text of only one
    // of them would split the value into two entries.
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view OfflineLv = "OfflineLv";
    static constexpr std::string_view QuestType = "QuestType";
    static constexpr std::string_view QuestPro = "QuestPro";
    static constexpr std::string_view QuestTotalPro = "QuestTotalPro";
    static constexpr std::string_view TutorialPro = "TutorialPro";
    static constexpr std::string_view IsSound = "IsSound";
    static constexpr std::string_view IsBgmOn = "IsBgmOn";
    static constexpr std::string_view IsVbOn = "IsVbOn";
    static constexpr std::string_view TraceTutorial = "TraceTutorial";
    static constexpr std::string_view InfinityWin = "InfinityWin";
    static constexpr std::string_view CurQuestNum = "CurQuestNum";
    static constexpr std::string_view DailyEvent = "DailyEvent";
    // Differs from the DailyEvent prefix at the sixth character ("DailyA" against "DailyE"), so no
    // key composed from that prefix can equal it.
    static constexpr std::string_view DailyADTimeEvent = "DailyADTimeEvent";
    static constexpr std::string_view DailyGoldCost = "DailyGoldCost";
    static constexpr std::string_view StartGameTime = "StartGameTime";
    static constexpr std::string_view ChestHoursGearSave = "ChestHoursGearSave";
    static constexpr std::string_view TreasureChestDic = "TreasureChestDic";
    static constexpr std::string_view SkinSelectType = "SkinSelectType";
    static constexpr std::string_view SkinSelectIndex = "SkinSelectIndex";
    static constexpr std::string_view SkinBuyNum = "SkinBuyNum";
    static constexpr std::string_view Food = "Food";
    static constexpr std::string_view Waste = "Waste";
    static constexpr std::string_view CampGold = "CampGold";
    static constexpr std::string_view SoldierMaxNum = "SoldierMaxNum";
    static constexpr std::string_view CampWorkerMaxNum = "CampWorkerMaxNum";
    static constexpr std::string_view CampLv = "CampLv";
    static constexpr std::string_view CampWorkerLv = "CampWorkerLv";
    static constexpr std::string_view EditorData = "EditorData";
    static constexpr std::string_view CameraZEditorData = "CameraZEditorData";
    static constexpr std::string_view CameraFarNearEditorData = "CameraFarNearEditorData";
    static constexpr std::string_view TestlevelSubLen = "TestlevelSubLen";
    static constexpr std::string_view SaveLevel = "SaveLevel";
};

}  // namespace game
