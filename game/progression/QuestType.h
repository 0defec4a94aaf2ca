#pragma once

namespace game {

// The kinds of the rotating quest; "Quest" broadcasts carry one with an amount.
enum class QuestType : int {
    KillEnemy = 0,
    ColletGold = 1,
    PassLevel = 2,
    PlayAGame = 3,
};

}  // namespace game
