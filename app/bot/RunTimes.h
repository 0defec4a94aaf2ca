#pragma once

#include "game/flow/GameState.h"

namespace app::bot {

// Game-time figures of one run, fed every frame with the run state: how long it lasted from the
// start tap, and how long its longest boss fight took (boss time to the next state).
class RunTimes {
public:
    void Start(double now) {
        startedAt_ = now;
        last_ = now;
    }
    void Update(game::GameState state, double now) {
        last_ = now;
        const bool boss = state == game::GameState::gameBossTime;
        if (boss && !inBoss_) {
            bossFrom_ = now;
        }
        if (boss || inBoss_) {
            const double fight = now - bossFrom_;
            longestBoss_ = fight > longestBoss_ ? fight : longestBoss_;
        }
        inBoss_ = boss;
    }
    double runSeconds() const { return last_ - startedAt_; }
    double longestBossSeconds() const { return longestBoss_; }

private:
    double startedAt_ = 0.0;
    double last_ = 0.0;
    double bossFrom_ = 0.0;
    double longestBoss_ = 0.0;
    bool inBoss_ = false;
};

}  // namespace app::bot
