#pragma once

namespace game {

// What happened in the run in progress, for the program's report and the tests: enemies killed
// (units and road figures), figures among them, and bosses. Cleared when a run starts.
class RunRecord {
public:
    static void Clear() {
        kills_ = 0;
        figures_ = 0;
        bosses_ = 0;
    }
    // Called once for every enemy unit that dies; a boss counts as a kill and as a boss.
    static void EnemyKilled(bool isBoss) {
        ++kills_;
        if (isBoss) {
            ++bosses_;
        }
    }
    // Called once for every enemy figure shot down on the road; it counts as a kill too.
    static void FigureKilled() {
        ++kills_;
        ++figures_;
    }
    static int kills() { return kills_; }
    static int figures() { return figures_; }
    static int bosses() { return bosses_; }

private:
    inline static int kills_ = 0;
    inline static int figures_ = 0;
    inline static int bosses_ = 0;
};

}  // namespace game
