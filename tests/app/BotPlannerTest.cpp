#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/LanePlanner.h"

namespace app::bot {
namespace bot_planner_test {

using Kind = RoadThing::Kind;

RoadThing Gate(float xMin, float xMax, char op, int num, float z = 10.f) {
    RoadThing gate;
    gate.kind = Kind::Gate;
    gate.z = z;
    gate.xMin = xMin;
    gate.xMax = xMax;
    gate.op = op;
    gate.num = num;
    return gate;
}

RoadThing Block(Kind kind, float xMin, float xMax, int hp, float z = 10.f) {
    RoadThing thing;
    thing.kind = kind;
    thing.z = z;
    thing.xMin = xMin;
    thing.xMax = xMax;
    thing.hp = hp;
    return thing;
}

// A plan from a planner of its own, as the first plan of a run.
float ChooseX(std::span<const RoadThing> ahead, const SquadView& squad, float jitter) {
    LanePlanner planner;
    return planner.ChooseX(ahead, squad, jitter);
}

SquadView Squad(int size, float x, const std::vector<float>& offsets) {
    SquadView view;
    view.size = size;
    view.x = x;
    view.memberOffsets = offsets;
    return view;
}

TEST(BotPlanner, SizeAfterGateAppliesTheCaps) {
    const struct {
        int size;
        char op;
        int num;
        int after;
    } cases[] = {{7, '/', 2, 4},   {5, '/', 2, 2},   {1, '/', 3, 1}, {3, '-', 5, 1},
                 {20, 'X', 2, 35}, {33, '+', 1, 34}, {4, '?', 0, 4}};
    for (const auto& c : cases) {
        EXPECT_EQ(SizeAfterGate(c.size, c.op, c.num), c.after) << c.size << c.op << c.num;
    }
}

TEST(BotPlanner, TakesTheBetterGateOfAPair) {
    const std::vector<float> offsets{0.f};
    const std::vector<RoadThing> pairs[] = {
        {Gate(-3.2f, 0.f, '+', 3), Gate(0.f, 3.2f, 'X', 2)},  // 5 + 3 vs 5 × 2
        {Gate(-3.2f, 0.f, '-', 2), Gate(0.f, 3.2f, '/', 2)},  // 5 − 2 vs 5 ÷ 2
    };
    EXPECT_GT(ChooseX(pairs[0], Squad(5, 0.f, offsets), 0.f), 0.5f);
    EXPECT_LT(ChooseX(pairs[1], Squad(5, 0.f, offsets), 0.f), -0.3f);
}

TEST(BotPlanner, AGateResultFeedsTheNextRowWhereverTheSquadCanSlideInTime) {
    // The X3 on the left comes after a +1 (left) or a +4 (right): right then left is best when
    // the rows are far enough apart to change lanes, left all the way when they are not.
    const std::vector<float> offsets{0.f};
    const std::vector<RoadThing> apart{Gate(-3.2f, 0.f, '+', 1, 5.f), Gate(0.f, 3.2f, '+', 4, 5.f),
                                       Gate(-3.2f, 0.f, 'X', 3, 15.f)};
    EXPECT_GT(ChooseX(apart, Squad(4, 1.6f, offsets), 0.f), 0.5f);
    const std::vector<RoadThing> close{Gate(-3.2f, 0.f, '+', 1, 5.f), Gate(0.f, 3.2f, '+', 4, 5.f),
                                       Gate(-3.2f, 0.f, 'X', 3, 7.5f)};
    EXPECT_LT(ChooseX(close, Squad(4, 1.6f, offsets), 0.f), -0.5f);
}

TEST(BotPlanner, LinesUpToShootAnEnemyItCanDownInTimeAndDodgesOneItCannot) {
    const std::vector<float> offsets{-0.6f, 0.f, 0.6f};
    const std::vector<RoadThing> weak{Block(Kind::Enemy, 1.6f, 2.2f, 1, 15.f)};
    EXPECT_GT(ChooseX(weak, Squad(3, -1.5f, offsets), 0.f), 0.4f);
    const std::vector<RoadThing> tough{Block(Kind::Enemy, -0.3f, 0.3f, 500, 15.f)};
    EXPECT_GT(std::abs(ChooseX(tough, Squad(3, 0.f, offsets), 0.f)), 1.f);
}

TEST(BotPlanner, KeepsTheWholeSquadClearOfASawWhateverOrderItsMembersAreListedIn) {
    // The bot lists the leader first, then the others as they come: each squad in both orders.
    const struct {
        float x;
        std::vector<float> orders[2];
    } squads[] = {
        {0.f, {{-0.6f, 0.f, 0.6f, 1.2f}, {0.f, 1.2f, -0.6f, 0.6f}}},
        {-0.5f, {{0.f, 2.f}, {2.f, 0.f}}},  // only the right side keeps both clear
    };
    const std::vector<RoadThing> road{Block(Kind::Saw, -1.f, 1.f, 0)};
    for (const auto& squad : squads) {
        const int size = static_cast<int>(squad.orders[0].size());
        const float first = ChooseX(road, Squad(size, squad.x, squad.orders[0]), 0.f);
        for (const auto& offsets : squad.orders) {
            const float x = ChooseX(road, Squad(size, squad.x, offsets), 0.f);
            EXPECT_EQ(x, first);
            for (const float offset : offsets) {
                const float member = x + offset;
                EXPECT_TRUE(member < -1.35f || member > 1.35f) << member;
            }
        }
    }
}

TEST(BotPlanner, PredictsAMovingSawAtArrival) {
    // The saw now on the right slides left at 2 units/s and is over the left lane in 1 s.
    RoadThing saw = Block(Kind::Saw, 1.f, 2.f, 0, 10.f);
    saw.xSpeed = -2.f;
    saw.xBoundMin = -5.f;
    saw.xBoundMax = 5.f;
    const std::vector<float> offsets{0.f};
    const std::vector<RoadThing> road{saw};
    const float x = ChooseX(road, Squad(1, -0.5f, offsets), 0.f);
    EXPECT_TRUE(x < -1.4f || x > 0.4f) << x;
}

TEST(BotPlanner, ShootsThroughAWeakWallButAvoidsAStrongOne) {
    const std::vector<float> offsets{-0.3f, 0.f, 0.3f};
    RoadThing weak = Block(Kind::Wall, 0.5f, 2.5f, 2, 15.f);
    weak.holdsWeapon = true;
    const std::vector<RoadThing> weakRoad{weak};
    // Some member runs into the weak wall's lane (its shots break the wall first).
    EXPECT_GT(ChooseX(weakRoad, Squad(3, 0.f, offsets), 0.f) + 0.3f, 0.f);
    const std::vector<RoadThing> strongRoad{Block(Kind::Wall, -1.f, 1.f, 500, 15.f)};
    EXPECT_GT(std::abs(ChooseX(strongRoad, Squad(3, 0.f, offsets), 0.f)), 1.f);
}

TEST(BotPlanner, CrossesTheRowWhereTheBestThingBeyondIsStillInReach) {
    // A "+1" gate in the next row, and beyond it, 1.2 units of sliding away (0.3 s at 10 units
    // a second), an "X 2": worth more than the gate itself, and met only by taking the gate at
    // its outer side. Mirrored, so both sides of the row's x are searched.
    const struct {
        float side;  // -1: the gates lie left of the squad; 1: right
    } cases[] = {{-1.f}, {1.f}};
    const std::vector<float> offsets{0.f};
    for (const auto& c : cases) {
        const auto mirrored = [&c](float xMin, float xMax, char op, int num, float z) {
            return c.side < 0.f ? Gate(xMin, xMax, op, num, z) : Gate(-xMax, -xMin, op, num, z);
        };
        const std::vector<RoadThing> road{mirrored(-1.2f, -0.1f, '+', 1, 5.f),
                                          mirrored(-2.6f, -1.6f, 'X', 2, 10.f)};
        const float x = ChooseX(road, Squad(5, -0.5f * c.side, offsets), 0.f) * c.side;
        EXPECT_GE(x, 0.35f) << c.side;
        EXPECT_LE(x, 0.95f) << c.side;
    }
}

TEST(BotPlanner, APlannerKeptFromPlanToPlanChoosesAsAFreshOneWould) {
    // Roads whose things beyond the row lie on different sides, for squads of different sizes
    // and limits, planned one after the other by one planner: nothing of a plan may linger
    // into the next.
    RoadThing saw = Block(Kind::Saw, -0.5f, 0.5f, 0, 12.f);
    saw.xSpeed = 1.5f;
    saw.xBoundMin = -2.f;
    saw.xBoundMax = 2.f;
    const std::vector<RoadThing> roads[] = {
        {Gate(-3.2f, 0.f, '+', 2, 4.f), Gate(0.f, 3.2f, '+', 1, 4.f),
         Gate(-2.6f, -1.2f, 'X', 2, 11.f), Block(Kind::Coin, 1.f, 1.5f, 0, 14.f)},
        {Gate(-3.2f, 0.f, '+', 2, 4.f), Gate(0.f, 3.2f, '+', 1, 4.f),
         Gate(1.2f, 2.6f, 'X', 2, 11.f), Block(Kind::Wall, -2.f, -0.5f, 40, 14.f)},
        {Block(Kind::Enemy, -0.3f, 0.3f, 3, 8.f), saw, Block(Kind::Weapon, 1.5f, 2.f, 0, 16.f)},
        {},
    };
    const std::vector<float> offsets[] = {{0.f}, {-0.6f, 0.f, 0.6f}, {0.9f, -0.3f, 0.f, 0.3f}};
    const struct {
        float minX;
        float maxX;
    } limits[] = {{-2.6f, 2.6f}, {-1.4f, 1.9f}};
    LanePlanner kept;
    int plans = 0;
    for (const auto& limit : limits) {
        for (const auto& members : offsets) {
            for (const auto& road : roads) {
                SquadView squad = Squad(static_cast<int>(members.size()), 0.2f, members);
                squad.minX = limit.minX;
                squad.maxX = limit.maxX;
                const float jitter = 0.1f * static_cast<float>(plans++ % 3);
                EXPECT_EQ(kept.ChooseX(road, squad, jitter), ChooseX(road, squad, jitter))
                    << "plan " << plans;
            }
        }
    }
}

TEST(BotPlanner, StaysWithinTheLimits) {
    SquadView squad = Squad(8, 0.f, {});
    squad.minX = -1.9f;
    squad.maxX = 1.9f;
    const std::vector<RoadThing> road{Gate(2.f, 3.2f, 'X', 3)};
    const float x = ChooseX(road, squad, 0.f);
    EXPECT_GE(x, -1.9f);
    EXPECT_LE(x, 1.9f);
}

}  // namespace bot_planner_test
}  // namespace app::bot
