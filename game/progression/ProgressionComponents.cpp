/*
 * Registers the progression components under the names of their classes. QuestManager is the one
 * that also lists fields, its four description texts.
 */
#include "game/progression/ProgressionComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "game/progression/AchievementManager.h"
#include "game/progression/QuestManager.h"
#include "game/progression/TreasurePanel.h"
#include "game/progression/TutorialManager.h"

namespace game {

void RegisterProgressionComponents(engine::ComponentRegistry& registry) {
    registry.Register<TutorialManager>("TutorialManager");
    // Each field string is tied to its member here, so renaming the member alone does not rename
    // the field.
    registry.Register<QuestManager>("QuestManager")
        .Field("questDesKill", &QuestManager::questDesKill)
        .Field("questDesGold", &QuestManager::questDesGold)
        .Field("questDesLevel", &QuestManager::questDesLevel)
        .Field("questDesPlay", &QuestManager::questDesPlay);
    registry.Register<AchievementManager>("AchievementManager");
    registry.Register<TreasurePanel>("TreasurePanel");
}

}  // namespace game
