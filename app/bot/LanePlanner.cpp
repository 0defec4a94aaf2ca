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

// Kinds whose score depends on how many members run into them.
bool CountsMembers(RoadThing::Kind kind) {
    return kind != RoadThing::Kind::Gate && kind != RoadThing::Kind::Pickup;
}

// For the leader at each x of `xs` (ascending), the members (offsets ascending) that run into
// [xMin, xMax]: those from the first not left of it to the first right of it. Both bounds only
// move left as x grows, so from each step the next one at which either moves is found by halving
// the steps left, and the count is the same until then. Marks in `changed` the steps where the
// count differs from the step before.
template <class Input>
void CountCrossing(std::span<const float> offsets, std::span<const float> xs, float xMin,
                   float xMax, Input* out, char* changed) {
    const float low = xMin - kProbeRadius - kSafety;
    const float high = xMax + kProbeRadius + kSafety;
    std::size_t first = offsets.size();
    std::size_t end = offsets.size();
    // Moves both bounds to where they are with the leader at x.
    const auto settle = [&](float x) {
        while (first > 0 && !(x + offsets[first - 1] < low)) {
            --first;
        }
        while (end > 0 && !(x + offsets[end - 1] <= high)) {
            --end;
        }
    };
    // The first step from `from` on at which `stays` no longer holds.
    const auto firstFailing = [&xs](std::size_t from, auto stays) {
        return static_cast<std::size_t>(
            std::partition_point(xs.begin() + static_cast<std::ptrdiff_t>(from), xs.end(), stays) -
            xs.begin());
    };
    int previous = 0;
    for (std::size_t i = 0; i < xs.size();) {
        settle(xs[i]);
        const int crossing = end > first ? static_cast<int>(end - first) : 0;
        changed[i] |= static_cast<char>(crossing != previous);
        previous = crossing;
        const float belowFirst = first > 0 ? offsets[first - 1] : 0.f;
        const float lastIn = end > 0 ? offsets[end - 1] : 0.f;
        const std::size_t firstMoves =
            first > 0 ? firstFailing(i + 1, [&](float x) { return x + belowFirst < low; })
                      : xs.size();
        const std::size_t endMoves =
            end > 0 ? firstFailing(i + 1, [&](float x) { return x + lastIn <= high; }) : xs.size();
        const std::size_t next = std::min(firstMoves, endMoves);
        for (; i < next; ++i) {
            out[i].crossing = crossing;
        }
    }
}

constexpr double kRoundingScale = 1.0 / (1 << 20);  // 16 times a float's 2^-24
constexpr double kUnbounded = 1e300;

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

void LanePlanner::Prepare(std::span<const RoadThing> ahead, std::size_t rowCount,
                          const SquadView& squad) {
    // Members are counted by stepping along their offsets, which needs them in order.
    offsets_.assign(squad.memberOffsets.begin(), squad.memberOffsets.end());
    std::sort(offsets_.begin(), offsets_.end());
    shotsPerSecond_ = squad.shotsPerSecond;
    const float speed = std::max(squad.roadSpeed, 0.1f);
    const std::size_t stepCount = xs_.size();
    things_.clear();
    inputs_.resize(ahead.size() * stepCount);
    for (std::vector<char>* changed : {&rowChanged_, &beyondChanged_}) {
        changed->assign(stepCount, 0);
        changed->front() = 1;
    }
    for (const RoadThing& road : ahead) {
        const std::size_t index = things_.size();
        Thing& thing = things_.emplace_back();
        thing.road = &road;
        thing.t = std::max(road.z, 0.f) / speed;
        thing.inputs = index * stepCount;
        Input* const inputs = inputs_.data() + thing.inputs;
        char* const changed = (index < rowCount ? rowChanged_ : beyondChanged_).data();
        if (!CountsMembers(road.kind)) {
            for (std::size_t i = 0; i < stepCount; ++i) {
                const float x = xs_[i];
                Input& input = inputs[i];
                input.inside = Inside(x, road.xMin, road.xMax);
                input.near = !(x < road.xMin - kProbeRadius || x > road.xMax + kProbeRadius);
                changed[i] |= static_cast<char>(i > 0 && (input.inside != inputs[i - 1].inside ||
                                                          input.near != inputs[i - 1].near));
            }
            continue;
        }
        float left = road.xMin;
        float right = road.xMax;
        if (road.kind == RoadThing::Kind::Saw) {
            // A saw is met where it will have slid to when the squad arrives.
            left = road.xSpeed == 0.f ? road.xMin : SawXAt(road, thing.t);
            right = left + (road.xMax - road.xMin);
        }
        CountCrossing(offsets_, xs_, left, right, inputs, changed);
    }
}

float LanePlanner::Score(const Thing& thing, std::size_t step, int& size) const {
    const RoadThing& road = *thing.road;
    const Input& input = inputs_[thing.inputs + step];
    switch (road.kind) {
        case RoadThing::Kind::Gate: {
            const float inside = input.inside;
            if (inside == 0.f) {
                // At a gate's edge the leader may or may not touch it: count only the harm.
                if (road.op == '?' || !input.near) {
                    return 0.f;
                }
                return std::min(0.f,
                                static_cast<float>(SizeAfterGate(size, road.op, road.num) - size));
            }
            if (road.op == '?') {
                return 1.5f + 0.3f * inside;
            }
            const int after = SizeAfterGate(size, road.op, road.num);
            const float gain = static_cast<float>(after - size);
            size = after;
            // Aim for the middle of a good gate, where a late move still takes it.
            return gain + (gain > 0.f ? 0.3f * inside : 0.f);
        }
        case RoadThing::Kind::Pickup:
            return input.inside > 0.f ? 1.5f : 0.f;
        default:
            break;
    }
    const int crossing = input.crossing;
    if (crossing == 0) {
        return 0.f;
    }
    switch (road.kind) {
        case RoadThing::Kind::Wall:
        case RoadThing::Kind::Figure: {
            // Soldiers shoot straight ahead: those in the thing's lane wear it down.
            const float shots = static_cast<float>(crossing) * shotsPerSecond_ * thing.t;
            if (shots >= static_cast<float>(road.hp) * 1.2f) {
                return road.holdsWeapon ? 2.5f : 0.3f;
            }
            const float lost = static_cast<float>(std::min(crossing, size));
            return -(lost * 1.5f + 1.f);
        }
        case RoadThing::Kind::Saw:
            return -(static_cast<float>(crossing) * 2.f + 2.f);
        case RoadThing::Kind::Weapon:
            return 2.f;
        case RoadThing::Kind::Enemy: {
            // Soldiers in an enemy's lane shoot it before it reaches them or shoots back.
            const float shots = static_cast<float>(crossing) * shotsPerSecond_ * thing.t;
            return shots >= static_cast<float>(std::max(road.hp, 1)) * 1.2f ? 0.6f : -0.4f;
        }
        case RoadThing::Kind::Coin:
            return 0.1f;
        default:
            return 0.f;
    }
}

double LanePlanner::Ceiling(std::span<const float> scores) const {
    // The positive scores' total, plus a margin many times the rounding error that n float
    // additions can make (at most n * 2^-24 of the magnitudes involved).
    double positive = 0.0;
    double magnitude = penaltyBound_;
    for (const float value : scores) {
        positive += std::max(static_cast<double>(value), 0.0);
        magnitude += std::abs(static_cast<double>(value));
    }
    const double margin = static_cast<double>(scores.size() + 1) * magnitude * kRoundingScale;
    return positive + margin;
}

const LanePlanner::Beyond& LanePlanner::BeyondFor(int size, std::span<const Thing> beyond) {
    for (std::size_t k = 0; k < tablesUsed_; ++k) {
        if (tables_[k].size == size) {
            return tables_[k];
        }
    }
    if (tablesUsed_ == tables_.size()) {
        tables_.emplace_back();
    }
    Beyond& table = tables_[tablesUsed_++];
    table.size = size;
    const std::size_t stepCount = xs_.size();
    table.steps.resize(stepCount);
    ceilings_.resize(stepCount);
    for (std::size_t j = 0; j < stepCount; ++j) {
        BeyondStep& step = table.steps[j];
        if (!beyondChanged_[j]) {
            step = table.steps[j - 1];
            ceilings_[j] = ceilings_[j - 1];
            continue;
        }
        step.first = scores_.size();
        int sizeThen = size;
        for (const Thing& thing : beyond) {
            if (const float value = Score(thing, j, sizeThen); value != 0.f) {
                scores_.push_back(value);
            }
        }
        step.count = scores_.size() - step.first;
        const std::span<const float> scores(scores_.data() + step.first, step.count);
        if (j > 0) {
            const BeyondStep& previous = table.steps[j - 1];
            if (std::ranges::equal(scores, std::span<const float>(scores_.data() + previous.first,
                                                                  previous.count))) {
                scores_.resize(step.first);
                step.first = previous.first;
                step.runFirst = previous.runFirst;
                ceilings_[j] = ceilings_[j - 1];
                continue;
            }
        }
        step.runFirst = static_cast<int>(j);
        ceilings_[j] = Ceiling(scores);
    }
    table.leftCeiling.resize(stepCount);
    table.rightCeiling.resize(stepCount);
    double highest = -kUnbounded;
    for (std::size_t j = 0; j < stepCount; ++j) {
        highest = std::max(highest, ceilings_[j]);
        table.leftCeiling[j] = highest;
    }
    highest = -kUnbounded;
    int runLast = static_cast<int>(stepCount) - 1;
    for (std::size_t j = stepCount; j-- > 0;) {
        highest = std::max(highest, ceilings_[j]);
        table.rightCeiling[j] = highest;
        BeyondStep& step = table.steps[j];
        step.runLast = runLast;
        runLast = step.runFirst == static_cast<int>(j) ? static_cast<int>(j) - 1 : runLast;
    }
    return table;
}

float LanePlanner::BestBeyond(const Beyond& table, int i, float reach, int reachSteps) const {
    const auto at = [](int j) { return static_cast<std::size_t>(j); };
    const float x = xs_[at(i)];
    const auto penaltyTo = [&](int j) { return -kStayWeight * std::abs(xs_[at(j)] - x); };
    const auto then = [&](int j) {
        const BeyondStep& step = table.steps[at(j)];
        float sum = penaltyTo(j);
        for (const float score : std::span<const float>(scores_.data() + step.first, step.count)) {
            sum += score;
        }
        return sum;
    };
    // The row's own x first, then outwards on each side, run by run, while a step is within
    // reach and could still beat the best so far (the side's ceiling less the penalty, which
    // only grows outwards).
    float best = std::max(-1e9f, then(i));
    const auto mayWin = [&](int j, const std::vector<double>& ceilings) {
        return !(std::abs(xs_[at(j)] - x) > reach) &&
               static_cast<double>(penaltyTo(j)) + ceilings[at(j)] >= static_cast<double>(best);
    };
    const int lowest = std::max(0, i - reachSteps);
    for (int j = table.steps[at(i)].runFirst - 1; j >= lowest && mayWin(j, table.leftCeiling);
         j = table.steps[at(j)].runFirst - 1) {
        best = std::max(best, then(j));
    }
    const int highest = std::min(static_cast<int>(xs_.size()) - 1, i + reachSteps);
    for (int j = table.steps[at(i)].runLast + 1; j <= highest && mayWin(j, table.rightCeiling);
         j = table.steps[at(j)].runLast + 1) {
        best = std::max(best, then(j));
    }
    return best;
}

float LanePlanner::ChooseX(std::span<const RoadThing> ahead, const SquadView& squad, float jitter) {
    const int steps = static_cast<int>((squad.maxX - squad.minX) / kStep + 0.5f);
    float bestX = std::clamp(squad.x, squad.minX, squad.maxX);
    if (steps < 0) {
        return bestX;
    }
    const auto stepCount = static_cast<std::size_t>(steps) + 1;
    xs_.resize(stepCount);
    for (std::size_t i = 0; i < stepCount; ++i) {
        xs_[i] = squad.minX + kStep * static_cast<float>(i);
    }
    while (sines_.size() < stepCount) {
        sines_.push_back(std::sin(static_cast<float>(sines_.size()) * 1.7f));
    }
    // The next row is crossed at one x; what lies beyond can be met at another x, when the squad
    // has the time to slide there between the rows.
    const float rowEnd = ahead.empty() ? 0.f : std::max(ahead.front().z, 0.f) + kRowDepth;
    const auto split = std::find_if(ahead.begin(), ahead.end(),
                                    [rowEnd](const RoadThing& thing) { return thing.z > rowEnd; });
    const auto rowCount = static_cast<std::size_t>(split - ahead.begin());
    const float slideTime =
        split == ahead.end() ? 0.f : (split->z - rowEnd) / std::max(squad.roadSpeed, 0.1f);
    const float reach = kLateralSpeed * std::max(slideTime, 0.f);
    // Steps farther apart than the reach, with two to spare for rounding, are never compared.
    const int reachSteps =
        reach >= kStep * static_cast<float>(steps) ? steps : static_cast<int>(reach / kStep) + 2;

    Prepare(ahead, rowCount, squad);
    const std::span<const Thing> row(things_.data(), rowCount);
    const std::span<const Thing> beyond(things_.data() + rowCount, things_.size() - rowCount);
    // The things beyond score the same from one x whatever the row's x was, given the squad's
    // size after the row: scored once for each size, and summed in their order.
    penaltyBound_ = kStayWeight * (std::abs(squad.maxX - squad.minX) + 1.f);
    tablesUsed_ = 0;
    scores_.clear();
    float bestScore = -1e9f;
    int rowSize = squad.size;       // the squad's size after the row
    const Beyond* table = nullptr;  // the scores beyond for that size
    for (int i = 0; i <= steps; ++i) {
        const auto step = static_cast<std::size_t>(i);
        const float x = xs_[step];
        if (rowChanged_[step]) {
            // Things are taken nearest first, so a gate's result feeds the next row's sums.
            rowSize = squad.size;
            rowScores_.clear();
            for (const Thing& thing : row) {
                rowScores_.push_back(Score(thing, step, rowSize));
            }
        }
        float score = -kStayWeight * std::abs(x - squad.x);
        for (const float thingScore : rowScores_) {
            score += thingScore;
        }
        if (!table || table->size != rowSize) {
            table = &BeyondFor(rowSize, beyond);
        }
        score += BestBeyond(*table, i, reach, reachSteps) + jitter * sines_[step];
        if (score > bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    return bestX;
}

}  // namespace app::bot
