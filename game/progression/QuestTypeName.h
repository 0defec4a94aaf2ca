#pragma once

#include <optional>
#include <string_view>

#include "game/progression/QuestType.h"

namespace game {

// The member's name ("PassLevel"), as stored under "QuestType"; empty for a value outside the
// enumeration.
std::string_view QuestTypeName(QuestType type);
// The member of that exact name; nothing for any other text.
std::optional<QuestType> ParseQuestType(std::string_view name);

}  // namespace game
