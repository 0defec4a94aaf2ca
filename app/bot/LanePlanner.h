#pragma once

#include <span>
#include <vector>

namespace app::bot {

// Something on the road ahead, as the bot sees it: where it is (relative to the squad's line
// z = 0) and what crossing it would mean.
struct RoadThing {
    enum class Kind {
        Gate,    // the leader's path decides: op and num change the squad's size
        Wall,    // an obstacle with hit points: breaks if shot down in time, else kills
        Saw,     // kills every member that touches it
        Weapon,  // a weapon pickup (any member takes it)
        Figure,  // an enemy figure: kills members that touch it until shot down
        Enemy,   // an enemy unit: shot down when the squad lines up in time, else costs a hit
        Pickup,  // "?" (leader only): a skill
        Coin,    // a little gold
    };
    Kind kind = Kind::Coin;
    float z = 0.f;
    float xMin = 0.f;
    float xMax = 0.f;
    char op = '+';       // Gate: '+', '-', 'X', '/', '?'
    int num = 0;         // Gate operand
    int hp = 0;          // Wall, Figure and Enemy hit points
    float xSpeed = 0.f;  // Saw: sideways speed now (units per second, signed)
    float xBoundMin = 0.f;
    float xBoundMax = 0.f;
    bool holdsWeapon = false;  // Wall
};

// The squad as the bot sees it.
struct SquadView {
    int size = 1;
    float x = 0.f;       // the leader's x
    float minX = -2.6f;  // lateral limits for the leader
    float maxX = 2.6f;
    std::span<const float> memberOffsets;  // x of each living member relative to the leader
    float roadSpeed = 10.f;                // units per second the road comes on
    float shotsPerSecond = 1.5f;           // per soldier
};

// The squad's size after a gate, with the caps a gate applies.
int SizeAfterGate(int size, char op, int num);

// Where the leader should run now: the x within the limits at which crossing the next row, and
// then everything beyond it at the best x the squad can slide to in time, scores best,
// preferring to stay put. `jitter` (small, seeded per run) breaks ties so that
// different seeds play a little differently.
float ChooseX(std::span<const RoadThing> ahead, const SquadView& squad, float jitter);

}  // namespace app::bot
