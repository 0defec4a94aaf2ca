#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/progression/QuestType.h"

namespace game {

// The player's one rotating quest. The kind lives here; its progress and target live in the
// progress record (curQuestPro, curQuestProTotal) and in the stored keys "QuestType", "QuestPro"
// and "QuestTotalPro". Progress arrives as "Quest" broadcasts (QuestType, int amount). One
// instance for the whole application, kept across scene loads.
class QuestManager final : public engine::Component {
public:
    static constexpr int kKillsPerLevel = 5;
    static constexpr int kGoldPerLevel = 200;

    static QuestManager& Instance();

    void Awake() override;
    void OnDestroy() override;

    // Restores the quest of the progress record. The record always holds the current quest, so
    // calling it again (each time the lobby shows) changes nothing.
    void Init();
    // isInit: sets up the target and description of curQuestType from the record. Otherwise
    // draws a new kind, starts its progress and stores kind, progress and target.
    void SetNextQuest(bool isInit);
    const std::string& GetTheDes() const { return curDes; }
    // The "Quest" handler: adds a positive amount of the current kind, up to the target.
    void UpdateQuestPro(QuestType questType, int pro);
    // A random kind other than PlayAGame and `current`, each equally likely.
    QuestType GetTheQuestRandom(QuestType current);

    // The target of a quest of `type` on `level`, and the progress it starts with.
    static int TargetOf(QuestType type, int level);
    static int StartProgressOf(QuestType type, int level);

    QuestType curQuestType = QuestType::KillEnemy;
    std::vector<QuestType> questTypes{QuestType::KillEnemy, QuestType::ColletGold,
                                      QuestType::PassLevel, QuestType::PlayAGame};
    std::vector<QuestType> questTypes2;
    std::string curDes;
    std::string questDesKill = "Kill the enemy";
    std::string questDesGold = "Collect gold";
    std::string questDesLevel = "Pass the LEVEL";
    std::string questDesPlay = "Play a game";

private:
    const std::string& DescriptionOf(QuestType type) const;
    void StoreQuest() const;

    bool listening_ = false;
    inline static engine::Ref<QuestManager> _instance;
};

}  // namespace game
