#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/progression/Achievement.h"
#include "game/progression/AchievementType.h"

namespace game {

// Three fixed achievements, counted per type for the life of the component. Reaching one only
// logs it: achievements carry no reward and are not stored.
class AchievementManager final : public engine::Component {
public:
    void Start() override;

    // Adds `value` to the type's progress (once the component has started) and logs the first
    // achievement of that type it reaches, again on every later update.
    void UpdateProgress(AchievementType type, int value);

    std::vector<Achievement> achievements;
    std::map<AchievementType, int> progress;
};

}  // namespace game
