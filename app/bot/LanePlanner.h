#pragma once

#include <cstddef>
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

// Chooses where the leader should run, keeping its working space from one plan to the next, so
// that planning every few frames allocates nothing once the road's busiest stretch has been seen.
class LanePlanner {
public:
    // The x within the limits at which crossing the next row, and then everything beyond it at
    // the best x the squad can slide to in time, scores best, preferring to stay put. `jitter`
    // (small, seeded per run) breaks ties so that different seeds play a little differently.
    float ChooseX(std::span<const RoadThing> ahead, const SquadView& squad, float jitter);

private:
    // What a thing's score depends on besides the squad's size, at one step's x.
    struct Input {
        int crossing = 0;    // members that run into it (kinds that count members)
        float inside = 0.f;  // how surely the leader passes through it (gates and pickups)
        bool near = false;   // the leader may touch it (gates)
    };
    // A thing of the road with what its scores need, worked out once per plan.
    struct Thing {
        const RoadThing* road = nullptr;
        float t = 0.f;           // seconds until the squad reaches it
        std::size_t inputs = 0;  // its inputs at step j are inputs_[inputs + j]
    };
    // Scores of the things beyond the next row for one squad size on arrival, step by step.
    // Only scores other than zero are kept: adding a zero changes no sum. Neighbouring steps
    // whose scores are the same form a run, and a sum started from a smaller penalty never comes
    // out larger, so of a run only its step nearest to the row's x can give the best sum. At
    // every step it also keeps a ceiling on what the scores of any step from there to either end
    // can add to a sum, so that steps that cannot win are never summed.
    struct BeyondStep {
        std::size_t first = 0;  // its scores are scores_[first..first + count)
        std::size_t count = 0;
        int runFirst = 0;  // the steps of its run
        int runLast = 0;
    };
    struct Beyond {
        int size = 0;
        std::vector<BeyondStep> steps;
        std::vector<double> leftCeiling;   // the highest ceiling of steps 0..j
        std::vector<double> rightCeiling;  // the highest ceiling of steps j..the last
    };

    // Works out each thing's inputs at every step, and marks the steps where an input of a
    // thing of the row (of those beyond it) differs from the step before: elsewhere each of them
    // scores as it did there, for the same size.
    void Prepare(std::span<const RoadThing> ahead, std::size_t rowCount, const SquadView& squad);
    float Score(const Thing& thing, std::size_t step, int& size) const;
    const Beyond& BeyondFor(int size, std::span<const Thing> beyond);
    // The best sum of the penalty for sliding from step i to a step within reach and that
    // step's scores beyond.
    float BestBeyond(const Beyond& table, int i, float reach, int reachSteps) const;
    // More than a float sum of these scores, started from any penalty, can come to above the
    // penalty.
    double Ceiling(std::span<const float> scores) const;

    float shotsPerSecond_ = 0.f;
    double penaltyBound_ = 0.;  // the largest magnitude a sum can start from
    std::vector<float> xs_;     // each step's x
    std::vector<float> sines_;  // the jitter's wave by step, kept from plan to plan
    std::vector<float> offsets_;
    std::vector<Thing> things_;
    std::vector<Input> inputs_;
    std::vector<char> rowChanged_;
    std::vector<char> beyondChanged_;
    std::vector<float> rowScores_;  // the row's scores at the last step where they changed
    std::vector<Beyond> tables_;    // the first tablesUsed_ are this plan's
    std::size_t tablesUsed_ = 0;
    std::vector<float> scores_;
    std::vector<double> ceilings_;
};

}  // namespace app::bot
