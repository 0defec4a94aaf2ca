/*
 * Converts quest kinds to text and back through one shared table, so a stored name parses to the
 * kind it came from.
 */
#include "game/progression/QuestTypeName.h"

#include <array>
#include <utility>

namespace game {
namespace {

// Saved quests hold these exact strings, so changing one, even its spelling, makes quests stored
// under the old text unreadable.
constexpr std::array<std::pair<QuestType, std::string_view>, 4> kNames{{
    {QuestType::KillEnemy, "KillEnemy"},
    {QuestType::ColletGold, "ColletGold"},
    {QuestType::PassLevel, "PassLevel"},
    {QuestType::PlayAGame, "PlayAGame"},
}};

}  // namespace

std::string_view QuestTypeName(QuestType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) {
            return name;
        }
    }
    return {};
}

std::optional<QuestType> ParseQuestType(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace game
