/*
 * Keeps one current quest and mirrors its kind, progress and target in GameData and PlayerPrefs.
 * Init reads the kind from GameData, replaces unusable values and goes through SetNextQuest(true),
 * while SetNextQuest(false) draws another kind and stores it whole. In between, broadcasts reach
 * UpdateQuestPro, which raises the progress and stores that number alone. Completion is not
 * announced here: progress just stops at the target.
 */
#include "game/progression/QuestManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/io/PlayerPrefs.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameData.h"
#include "game/progression/QuestTypeName.h"

namespace game {
namespace {

// Targets grow with the level; a record without a level yet counts as level 1.
int CurrentLevel() {
    if (GameData::Level < 1) {
        spdlog::error("QuestManager: level {} is below 1; quest targets use level 1",
                      GameData::Level);
        return 1;
    }
    return GameData::Level;
}

void StoreProgress() {
    engine::PlayerPrefs::SetInt(GameDefine::QuestPro, GameData::curQuestPro);
}

}  // namespace

QuestManager& QuestManager::Instance() {
    return FindOrCreateInstance(_instance, "QuestManager");
}

void QuestManager::Awake() {
    // A duplicate leaves before subscribing; two listening instances would each add the same
    // amount to the shared progress.
    if (DestroyIfDuplicate(*this, Instance())) {
        return;
    }
    Messenger::AddListener<QuestType, int>(GameDefine::Listener::Quest, this,
                                           &QuestManager::UpdateQuestPro);
    listening_ = true;
}

void QuestManager::OnDestroy() {
    // Set only at the end of a full Awake, so a duplicate does not remove a listener it never
    // added.
    if (listening_) {
        Messenger::RemoveListener<QuestType, int>(GameDefine::Listener::Quest, this,
                                                  &QuestManager::UpdateQuestPro);
    }
    // A duplicate being destroyed must leave the surviving instance registered.
    if (_instance == this) {
        _instance = nullptr;
    }
}

// On level 3 the targets are 15 kills, 600 gold, or level 3 itself.
int QuestManager::TargetOf(QuestType type, int level) {
    switch (type) {
        case QuestType::KillEnemy:
            return level * kKillsPerLevel;
        case QuestType::ColletGold:
            return level * kGoldPerLevel;
        case QuestType::PassLevel:
            return level;
        case QuestType::PlayAGame:
            return 1;
    }
    return 1;
}

// PassLevel counts levels already behind the player: on level 4 it starts at 3 of 4, so one more
// completes it.
int QuestManager::StartProgressOf(QuestType type, int level) {
    return type == QuestType::PassLevel ? level - 1 : 0;
}

void QuestManager::Init() {
    const std::optional<QuestType> stored = ParseQuestType(GameData::curQuestProType);
    if (!stored) {
        spdlog::error("Could not parse :{}", GameData::curQuestProType);
    }
    curQuestType = stored.value_or(QuestType::KillEnemy);
    // A target of 0 is a fresh record (or one whose kind was unreadable): the quest gets the
    // target of its kind now and is stored whole, so that it is not complete before it began.
    const bool repaired = !stored || GameData::curQuestProTotal <= 0;
    if (repaired) {
        // Zero makes SetNextQuest compute a target for the kind now in use. Without it, the 800 of
        // an unreadable gold quest would become 800 kills.
        GameData::curQuestProTotal = 0;
    }
    if (GameData::curQuestPro < 0) {
        spdlog::error("QuestManager: stored quest progress {} is negative; it starts from 0",
                      GameData::curQuestPro);
        GameData::curQuestPro = 0;
    }
    SetNextQuest(true);
    // Comes after SetNextQuest, so the new target and the limited progress are what gets stored.
    if (repaired) {
        StoreQuest();
    }
}

void QuestManager::SetNextQuest(bool isInit) {
    if (!isInit) {
        curQuestType = GetTheQuestRandom(curQuestType);
    }
    const int level = CurrentLevel();
    // A restored quest keeps the target it was drawn with: recomputing it from a higher level
    // would take back progress the player already made.
    if (!isInit || GameData::curQuestProTotal <= 0) {
        GameData::curQuestProTotal = TargetOf(curQuestType, level);
    }
    if (!isInit) {
        GameData::curQuestPro = StartProgressOf(curQuestType, level);
        StoreQuest();
    } else {
        // The level may have moved on since the quest was stored. With target 4 and level now 6,
        // progress rises to 5 and the cap below brings it to 4, a completed quest.
        if (curQuestType == QuestType::PassLevel) {
            GameData::curQuestPro = std::max(GameData::curQuestPro, level - 1);
        }
        GameData::curQuestPro = std::min(GameData::curQuestPro, GameData::curQuestProTotal);
    }
    curDes = DescriptionOf(curQuestType);
}

void QuestManager::UpdateQuestPro(QuestType questType, int pro) {
    // Amounts of zero or less are ignored, so a broadcast cannot lower the progress.
    if (pro <= 0 || questType != curQuestType) {
        return;
    }
    // The 64-bit sum cannot overflow before it is capped: 48 of 50 plus 5 gives 50. Without a
    // positive target the int maximum is the cap.
    std::int64_t next = static_cast<std::int64_t>(GameData::curQuestPro) + pro;
    if (GameData::curQuestProTotal > 0) {
        next = std::min<std::int64_t>(next, GameData::curQuestProTotal);
    }
    GameData::curQuestPro =
        static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));
    StoreProgress();
}

QuestType QuestManager::GetTheQuestRandom(QuestType current) {
    // The kinds are removed from a scratch copy, so questTypes keeps the full list for the next
    // draw. With the default list and KillEnemy current, ColletGold and PassLevel remain.
    questTypes2 = questTypes;
    std::erase(questTypes2, QuestType::PlayAGame);
    std::erase(questTypes2, current);
    if (questTypes2.empty()) {
        spdlog::error("QuestManager: no quest kind to draw besides {}; drawing KillEnemy",
                      QuestTypeName(current));
        return QuestType::KillEnemy;
    }
    const int index = engine::Random::Range(0, static_cast<int>(questTypes2.size()));
    return questTypes2[static_cast<std::size_t>(index)];
}

const std::string& QuestManager::DescriptionOf(QuestType type) const {
    switch (type) {
        case QuestType::KillEnemy:
            return questDesKill;
        case QuestType::ColletGold:
            return questDesGold;
        case QuestType::PassLevel:
            return questDesLevel;
        case QuestType::PlayAGame:
            return questDesPlay;
    }
    return questDesKill;
}

void QuestManager::StoreQuest() const {
    GameData::curQuestProType = std::string(QuestTypeName(curQuestType));
    engine::PlayerPrefs::SetString(GameDefine::QuestType, GameData::curQuestProType);
    StoreProgress();
    engine::PlayerPrefs::SetInt(GameDefine::QuestTotalPro, GameData::curQuestProTotal);
}

}  // namespace game
