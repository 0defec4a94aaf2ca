#include "app/bot/LanePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace app::bot {

namespace {

constexpr float kProbeRadius = 0.35f;
constexpr float kSafety = 0.15f;     // extra clearance kept from things that kill
constexpr float kGateMargin = 0.3f;  // how far inside a gate the leader must be to count it
constexpr float kStep = 0.1f;
constexpr float kStayWeight = 0.15f;  // per unit of sideways travel
// How fast the squad can slide sideways (units per second), a little below what the finger gets.
constexpr float kLateralSpeed = 4.f;
// Things this close behind the next one belong to its row.
constexpr float kRowDepth = 2.f;

// The leader surely passes through [xMin, xMax] at x; 0 when not, up to 1 in the middle.
float Inside(float x, float xMin, float xMax) {
    const float edge = std::min(x - xMin, xMax - x) - kGateMargin;
    return edge < 0.f ? 0.f : std::min(1.f, edge / 0.8f + 0.01f);
}

// The first member offset whose member, with the leader at `x`, is not left of `low`. The
// offsets are in ascending order, and so are x + offset, so it is found by halving.
std::span<const float>::iterator FirstNotLeftOf(std::span<const float> offsets, float x,
                                                float low) {
    return std::partition_point(offsets.begin(), offsets.end(),
                                [x, low](float offset) { return x + offset < low; });
}

// Members of the squad, with the leader at `x`, that run into [xMin, xMax]: one run of the
// ascending offsets.
int MembersCrossing(const SquadView& squad, float x, float xMin, float xMax) {
    const std::span<const float> offsets = squad.memberOffsets;
    const float low = xMin - kProbeRadius - kSafety;
    const float high = xMax + kProbeRadius + kSafety;
    const auto first = FirstNotLeftOf(offsets, x, low);
    const auto end = std::partition_point(first, offsets.end(),
                                          [x, high](float offset) { return x + offset <= high; });
    return static_cast<int>(end - first);
}

// Whether any member of the squad, with the leader at `x`, runs into [xMin, xMax]: whether the
// first member not left of it is not right of it either.
bool AnyMemberCrossing(const SquadView& squad, float x, float xMin, float xMax) {
    const std::span<const float> offsets = squad.memberOffsets;
    const float low = xMin - kProbeRadius - kSafety;
    const float high = xMax + kProbeRadius + kSafety;
    const auto first = FirstNotLeftOf(offsets, x, low);
    return first != offsets.end() && x + *first <= high;
}

// A saw's x after t seconds, bouncing between its bounds.
float SawXAt(const RoadThing& saw, float t) {
    float centre = 0.5f * (saw.xMin + saw.xMax);
    const float half = 0.5f * (saw.xMax - saw.xMin);
    float speed = saw.xSpeed;
    float left = t;
    for (int bounces = 0; bounces < 8 && left > 0.f && speed != 0.f; ++bounces) {
        const float bound = speed > 0.f ? saw.xBoundMax : saw.xBoundMin;
        const float toBound = (bound - centre) / speed;
        if (toBound >= left || toBound < 0.f) {
            centre += speed * left;
            left = 0.f;
        } else {
            centre = bound;
            left -= toBound;
            speed = -speed;
        }
    }
    return centre - half;
}

float ScoreThing(const RoadThing& thing, const SquadView& squad, float x, int& size) {
    const float t = std::max(thing.z, 0.f) / std::max(squad.roadSpeed, 0.1f);
    switch (thing.kind) {
        case RoadThing::Kind::Gate: {
            const float inside = Inside(x, thing.xMin, thing.xMax);
            if (inside == 0.f) {
                // At a gate's edge the leader may or may not touch it: count only the harm.
                if (thing.op == '?' || x < thing.xMin - kProbeRadius ||
                    x > thing.xMax + kProbeRadius) {
                    return 0.f;
                }
                return std::min(
                    0.f, static_cast<float>(SizeAfterGate(size, thing.op, thing.num) - size));
            }
            if (thing.op == '?') {
                return 1.5f + 0.3f * inside;
            }
            const int after = SizeAfterGate(size, thing.op, thing.num);
            const float gain = static_cast<float>(after - size);
            size = after;
            // Aim for the middle of a good gate, where a late move still takes it.
            return gain + (gain > 0.f ? 0.3f * inside : 0.f);
        }
        case RoadThing::Kind::Wall:
        case RoadThing::Kind::Figure: {
            const int crossing = MembersCrossing(squad, x, thing.xMin, thing.xMax);
            if (crossing == 0) {
                return 0.f;
            }
            // Soldiers shoot straight ahead: those in the thing's lane wear it down.
            const float shots = static_cast<float>(crossing) * squad.shotsPerSecond * t;
            if (shots >= static_cast<float>(thing.hp) * 1.2f) {
                return thing.holdsWeapon ? 2.5f : 0.3f;
            }
            const float lost = static_cast<float>(std::min(crossing, size));
            return -(lost * 1.5f + 1.f);
        }
        case RoadThing::Kind::Saw: {
            const float left = thing.xSpeed == 0.f ? thing.xMin : SawXAt(thing, t);
            const float width = thing.xMax - thing.xMin;
            const int crossing = MembersCrossing(squad, x, left, left + width);
            return crossing == 0 ? 0.f : -(static_cast<float>(crossing) * 2.f + 2.f);
        }
        case RoadThing::Kind::Weapon:
            return AnyMemberCrossing(squad, x, thing.xMin, thing.xMax) ? 2.f : 0.f;
        case RoadThing::Kind::Enemy: {
            // Soldiers in an enemy's lane shoot it before it reaches them or shoots back.
            const int crossing = MembersCrossing(squad, x, thing.xMin, thing.xMax);
            if (crossing == 0) {
                return 0.f;
            }
            const float shots = static_cast<float>(crossing) * squad.shotsPerSecond * t;
            return shots >= static_cast<float>(std::max(thing.hp, 1)) * 1.2f ? 0.6f : -0.4f;
        }
        case RoadThing::Kind::Pickup:
            return Inside(x, thing.xMin, thing.xMax) > 0.f ? 1.5f : 0.f;
        case RoadThing::Kind::Coin:
            return AnyMemberCrossing(squad, x, thing.xMin, thing.xMax) ? 0.1f : 0.f;
    }
    return 0.f;
}

// Scores of the things beyond the next row, thing by thing, for each x step and each squad size
// on arrival, worked out for every step the first time a size is asked for. Only scores other
// than zero are kept: adding a zero changes no sum. For each size it also keeps, at every step,
// a ceiling on what the scores of any step from there to either end can add to a sum, so that
// steps that cannot win are never summed.
class BeyondScores {
public:
    struct Table {
        int size;
        std::vector<std::size_t> offsets;  // step j's scores are scores[offsets[j]..offsets[j+1])
        std::vector<double> leftCeiling;   // the highest ceiling of steps 0..j
        std::vector<double> rightCeiling;  // the highest ceiling of steps j..the last
    };

    // penaltyBound: the largest magnitude a sum can start from.
    BeyondScores(int stepCount, std::size_t things, float penaltyBound)
        : stepCount_(static_cast<std::size_t>(std::max(stepCount, 0))),
          penaltyBound_(penaltyBound) {
        tables_.reserve(kSizesReserved);
        scores_.reserve(stepCount_ * things);
    }

    // score(step, size, out) appends step's scores other than zero for that size on arrival.
    template <class Score>
    const Table& For(int size, Score score) {
        for (const Table& known : tables_) {
            if (known.size == size) {
                return known;
            }
        }
        Table& table = tables_.emplace_back();
        table.size = size;
        table.offsets.reserve(stepCount_ + 1);
        std::vector<double> ceilings;
        ceilings.reserve(stepCount_);
        for (std::size_t j = 0; j < stepCount_; ++j) {
            const std::size_t first = scores_.size();
            table.offsets.push_back(first);
            score(static_cast<int>(j), size, scores_);
            ceilings.push_back(Ceiling({scores_.data() + first, scores_.size() - first}));
        }
        table.offsets.push_back(scores_.size());
        table.leftCeiling.resize(stepCount_);
        table.rightCeiling.resize(stepCount_);
        double highest = -kUnbounded;
        for (std::size_t j = 0; j < stepCount_; ++j) {
            highest = std::max(highest, ceilings[j]);
            table.leftCeiling[j] = highest;
        }
        highest = -kUnbounded;
        for (std::size_t j = stepCount_; j-- > 0;) {
            highest = std::max(highest, ceilings[j]);
            table.rightCeiling[j] = highest;
        }
        return table;
    }

    std::span<const float> ScoresAt(const Table& table, int step) const {
        const auto j = static_cast<std::size_t>(step);
        return {scores_.data() + table.offsets[j], table.offsets[j + 1] - table.offsets[j]};
    }

private:
    // More than a float sum of these scores, started from any penalty, can come to above the
    // penalty: the positive scores' total, plus a margin many times the rounding error that n
    // float additions can make (at most n * 2^-24 of the magnitudes involved).
    double Ceiling(std::span<const float> scores) const {
        double positive = 0.0;
        double magnitude = penaltyBound_;
        for (const float value : scores) {
            positive += std::max(static_cast<double>(value), 0.0);
            magnitude += std::abs(static_cast<double>(value));
        }
        const double margin = static_cast<double>(scores.size() + 1) * magnitude * kRoundingScale;
        return positive + margin;
    }

    static constexpr std::size_t kSizesReserved = 4;
    static constexpr double kRoundingScale = 1.0 / (1 << 20);  // 16 times a float's 2^-24
    static constexpr double kUnbounded = 1e300;
    std::size_t stepCount_;
    double penaltyBound_;
    std::vector<Table> tables_;
    std::vector<float> scores_;
};

}  // namespace

int SizeAfterGate(int size, char op, int num) {
    int after = size;
    switch (op) {
        case '+':
            after = size + num;
            break;
        case '-':
            after = size - num;
            break;
        case 'X':
            after = size * num;
            break;
        case '/':
            after =
                num > 0 ? static_cast<int>(std::nearbyint(static_cast<double>(size) / num)) : size;
            break;
        default:
            break;
    }
    return std::clamp(after, 1, 35);
}

float ChooseX(std::span<const RoadThing> ahead, const SquadView& squad, float jitter) {
    const int steps = static_cast<int>((squad.maxX - squad.minX) / kStep + 0.5f);
    const auto xAt = [&squad](int i) { return squad.minX + kStep * static_cast<float>(i); };
    // The next row is crossed at one x; what lies beyond can be met at another x, when the squad
    // has the time to slide there between the rows.
    const float rowEnd = ahead.empty() ? 0.f : std::max(ahead.front().z, 0.f) + kRowDepth;
    const auto split = std::find_if(ahead.begin(), ahead.end(),
                                    [rowEnd](const RoadThing& thing) { return thing.z > rowEnd; });
    const std::span<const RoadThing> row(ahead.begin(), split);
    const std::span<const RoadThing> beyond(split, ahead.end());
    const float slideTime =
        beyond.empty() ? 0.f : (beyond.front().z - rowEnd) / std::max(squad.roadSpeed, 0.1f);
    const float reach = kLateralSpeed * std::max(slideTime, 0.f);
    // Steps farther apart than the reach, with two to spare for rounding, are never compared.
    const int reachSteps =
        reach >= kStep * static_cast<float>(steps) ? steps : static_cast<int>(reach / kStep) + 2;

    // Members are counted by halving, which needs their offsets in order.
    std::vector<float> offsets(squad.memberOffsets.begin(), squad.memberOffsets.end());
    std::sort(offsets.begin(), offsets.end());
    SquadView ordered = squad;
    ordered.memberOffsets = offsets;

    // The things beyond score the same from one x whatever the row's x was, given the squad's
    // size after the row: scored once for each, and summed in their order as before.
    const float penaltyBound = kStayWeight * (std::abs(squad.maxX - squad.minX) + 1.f);
    BeyondScores beyondScores(steps + 1, beyond.size(), penaltyBound);
    const auto scoreBeyond = [&](int j, int size, std::vector<float>& out) {
        const float next = xAt(j);
        int sizeThen = size;
        for (const RoadThing& thing : beyond) {
            if (const float value = ScoreThing(thing, ordered, next, sizeThen); value != 0.f) {
                out.push_back(value);
            }
        }
    };
    float bestX = std::clamp(squad.x, squad.minX, squad.maxX);
    float bestScore = -1e9f;
    for (int i = 0; i <= steps; ++i) {
        const float x = xAt(i);
        int size = squad.size;
        float score = -kStayWeight * std::abs(x - squad.x);
        // Things are taken nearest first, so a gate's result feeds the next row's sums.
        for (const RoadThing& thing : row) {
            score += ScoreThing(thing, ordered, x, size);
        }
        const BeyondScores::Table& table = beyondScores.For(size, scoreBeyond);
        const auto penaltyTo = [&](int j) { return -kStayWeight * std::abs(xAt(j) - x); };
        const auto then = [&](int j) {
            float sum = penaltyTo(j);
            for (const float thingScore : beyondScores.ScoresAt(table, j)) {
                sum += thingScore;
            }
            return sum;
        };
        // The best x to slide to: the row's own x first, then outwards on each side while a
        // step is within reach and could still beat the best so far (the side's ceiling less the
        // penalty, which only grows outwards). The highest of the same sums, in another order.
        float bestBeyond = std::max(-1e9f, then(i));
        const auto mayWin = [&](int j, const std::vector<double>& ceilings) {
            return !(std::abs(xAt(j) - x) > reach) &&
                   static_cast<double>(penaltyTo(j)) + ceilings[static_cast<std::size_t>(j)] >=
                       static_cast<double>(bestBeyond);
        };
        for (int j = i - 1; j >= std::max(0, i - reachSteps) && mayWin(j, table.leftCeiling); --j) {
            bestBeyond = std::max(bestBeyond, then(j));
        }
        for (int j = i + 1; j <= std::min(steps, i + reachSteps) && mayWin(j, table.rightCeiling);
             ++j) {
            bestBeyond = std::max(bestBeyond, then(j));
        }
        score += bestBeyond + jitter * std::sin(static_cast<float>(i) * 1.7f);
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return bestX;
}

}  // namespace app::bot
