/*
 * Table-driven tests of the pure functions behind offline chests. Hour and draw go into
 * HourChests, which gives a count for each of three chest kinds; kind and draw go into OpenChest,
 * which gives a fragment pool. Sanitize turns a stored dictionary into one that Totals can add up.
 * Draws are passed in as plain numbers, so no random source is involved.
 */
#include "game/camp/OfflineChests.h"

#include <gtest/gtest.h>

namespace game::offline_chests {
namespace offline_chests_test {

TEST(OfflineChestsTest, EachHourProducesTheChestsOfItsRow) {
    struct Case {
        int hour, r;
        Counts chests;
    };
    // Many rows sit on either side of a threshold: hour 7 gives one chest of the second kind at r
    // 79 and two at r 80. Hours 0 and 13 lie just outside the valid 1 to 12 and yield nothing.
    for (const Case& c : {
             Case{1, 0, {1, 0, 0}},
             Case{3, 69, {1, 0, 0}},
             Case{2, 70, {2, 0, 0}},
             Case{4, 99, {1, 0, 0}},
             Case{5, 29, {1, 0, 0}},
             Case{6, 30, {0, 1, 0}},
             Case{7, 79, {0, 1, 0}},
             Case{7, 80, {0, 2, 0}},
             Case{8, 0, {0, 1, 0}},
             Case{9, 9, {1, 0, 0}},
             Case{10, 10, {0, 1, 0}},
             Case{11, 39, {0, 1, 0}},
             Case{9, 40, {0, 0, 1}},
             Case{10, 69, {0, 0, 1}},
             Case{11, 70, {1, 1, 0}},
             Case{12, 50, {0, 0, 1}},
             Case{0, 50, {0, 0, 0}},
             Case{13, 50, {0, 0, 0}},
         }) {
        EXPECT_EQ(HourChests(c.hour, c.r), c.chests) << "hour " << c.hour << " r " << c.r;
    }
}

TEST(OfflineChestsTest, EachChestGivesAFragmentFromThePoolOfItsDraw) {
    struct Case {
        int kind, r;
        FragPool pool;
    };
    // The first draw of a higher pool is tested beside the last draw of the lower one, so kind 1
    // turns from Common to Middle between 44 and 45.
    for (const Case& c : {
             Case{0, 79, FragPool::Common},
             Case{0, 80, FragPool::Middle},
             Case{0, 99, FragPool::Middle},
             Case{1, 44, FragPool::Common},
             Case{1, 45, FragPool::Middle},
             Case{1, 84, FragPool::Middle},
             Case{1, 85, FragPool::Top},
             Case{2, 19, FragPool::Common},
             Case{2, 20, FragPool::Middle},
             Case{2, 49, FragPool::Middle},
             Case{2, 50, FragPool::Top},
         }) {
        EXPECT_EQ(OpenChest(c.kind, c.r), c.pool) << "kind " << c.kind << " r " << c.r;
    }
}

TEST(OfflineChestsTest, AHostileDictionaryIsDroppedEntryByEntryAndFilledUp) {
    // Hours 0, 13 and -4 are out of range, hours 2 and 6 have the wrong number of counts, 3 is
    // negative and 4 is far too large. Only 5 and 12 survive.
    const HourChestDic stored = {
        {0, {1, 0, 0}},      {13, {1, 1, 1}},   {-4, {1, 0, 0}}, {2, {1, 0}},     {3, {-1, 0, 0}},
        {4, {999999, 0, 0}}, {6, {0, 0, 0, 0}}, {5, {1, 1, 0}},  {12, {0, 0, 2}},
    };
    bool changed = false;
    const HourChestDic dic = Sanitize(stored, changed);
    EXPECT_TRUE(changed);
    ASSERT_EQ(dic.size(), 12u);
    for (const auto& [hour, counts] : dic) {
        EXPECT_GE(hour, 1);
        EXPECT_LE(hour, 12);
        ASSERT_EQ(counts.size(), 3u);
    }
    EXPECT_EQ(dic.at(5), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(dic.at(12), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(dic.at(4), (std::vector<int>{0, 0, 0}));
    // The filled-in hours are all zero, so the sum is {1, 1, 0} plus {0, 0, 2}.
    EXPECT_EQ(Totals(dic), (Counts{1, 1, 2}));

    // A whole, sound dictionary is kept as it is.
    bool again = true;
    EXPECT_EQ(Sanitize(dic, again), dic);
    EXPECT_FALSE(again);
}

}  // namespace offline_chests_test
}  // namespace game::offline_chests
