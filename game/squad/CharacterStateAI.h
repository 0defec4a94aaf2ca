#pragma once

#include "game/squad/CharacterState.h"

namespace game {

// The unit of the boss fight's monsters: every hit also reaches the bosses ("BossHit").
class CharacterStateAI final : public CharacterState {
public:
    bool Hit(int damage, int hideTime, bool isBossHit) override;
};

}  // namespace game
