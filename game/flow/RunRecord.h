#pragma once

namespace game {

// What happened in the run in progress, for the program's report and the tests: enemies and
// bosses killed. Cleared when a run starts.
class RunRecord {
public:
    static void Clear() {
        kills_ = 0;
        bosses_ = 0;
    }
    // Called once for every enemy that dies (a unit or a road figure); a boss counts as a kill
    // and as a boss.
    static void EnemyKilled(bool isBoss) {
        ++kills_;
        if (isBoss) {
            ++bosses_;
        }
    }
    static int kills() { return kills_; }
    static int bosses() { return bosses_; }

private:
    inline static int kills_ = 0;
    inline static int bosses_ = 0;
};

}  // namespace game
