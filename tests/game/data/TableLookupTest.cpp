/*
 * Checks id lookups, first-match searches and the splitting of bar-separated text on small tables
 * built in memory. Rows are written as JSON, turned into typed rows by test::RowsFromJson and
 * handed to a workbook, whose answers are compared with what was written. A miss shows up as
 * nullptr, an empty optional or an empty text, depending on the lookup. The tests share only the
 * row builders and keep no common state, so their order does not matter.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/ExcelData/FBEvent.h"
#include "game/data/ExcelData/Level.h"
#include "game/data/ExcelData/SkinData.h"
#include "game/data/ExcelData/WeaponData.h"
#include "game/data/TableTestRows.h"
#include "game/data/tables/ListEntry.h"

namespace game {
namespace table_lookup_test {

using ExcelData::FBEvent;
using ExcelData::FBEventT;
using ExcelData::Level;
using ExcelData::TrackLevel;
using nlohmann::json;

// The name is derived from the id, so a found row can be told by its name as well: id 5 gives
// "L5". The other two columns are constant filler.
json LevelRow(int id) {
    return {{"Id", id},
            {"Name", "L" + std::to_string(id)},
            {"LevelSection", {1, 2}},
            {"SkinExperience", 1}};
}

// Keeps the ids in the order given. Callers pass them ascending, which a lookup by bisection
// depends on.
Level LevelsWithIds(const std::vector<int>& ids) {
    // Starts as an empty array rather than a null value, so that an empty id list still hands the
    // reader an array with zero rows.
    json rows = json::array();
    for (const int id : ids) {
        rows.push_back(LevelRow(id));
    }
    return Level(test::RowsFromJson<TrackLevel>(rows));
}

TEST(WorkbookLookupTest, FindsPresentIdsAndMissesGaps) {
    const Level level = LevelsWithIds({1, 2, 3, 5});
    ASSERT_NE(level.GetTrackLevel(5), nullptr);
    EXPECT_EQ(level.GetTrackLevel(5)->Name(), "L5");
    // The misses cover the gap between 3 and 5, one id past the last row, and ids before the
    // first.
    EXPECT_EQ(level.GetTrackLevel(4), nullptr);
    EXPECT_EQ(level.GetTrackLevel(6), nullptr);
    EXPECT_EQ(level.GetTrackLevel(0), nullptr);
    EXPECT_EQ(level.GetTrackLevel(-1), nullptr);
}

// Bisection must agree with a plain scan on every id, at every table size and gap pattern.
TEST(WorkbookLookupTest, BisectionAgreesWithScan) {
    // Sizes 0 to 9 take in the empty table, a single row, and both odd and even counts, where the
    // midpoint falls differently.
    for (int size = 0; size <= 9; ++size) {
        std::vector<int> ids;
        for (int i = 0; i < size; ++i) {
            // Gives 0, 4, 6, 10, 12 and so on, with gaps of 4 and 2 in turn.
            ids.push_back(i * 3 + (i % 2));  // ascending with uneven gaps
        }
        const Level level = LevelsWithIds(ids);
        // The probes start below the first id and end beyond the last. With size 3 the ids are 0,
        // 4 and 6 and the probes run from -2 to 11.
        for (int id = -2; id <= size * 3 + 2; ++id) {
            const bool present = std::ranges::find(ids, id) != ids.end();
            const TrackLevel* row = level.GetTrackLevel(id);
            ASSERT_EQ(row != nullptr, present) << "size " << size << ", id " << id;
            // A hit alone is not enough, since a search that stopped on a neighbouring row would
            // also return a non-null pointer.
            if (row) {
                EXPECT_EQ(row->Id(), id);
            }
        }
    }
}

// A workbook starts at version 1 and each Reset adds one, so two resets give 3. A lookup copies
// the current version into the row it returns.
TEST(WorkbookLookupTest, LookupStampsTheWorkbookVersion) {
    Level level = LevelsWithIds({1, 2});
    EXPECT_EQ(level.Version(), 1);
    EXPECT_EQ(level.GetTrackLevel(2)->Version(), 1);
    level.Reset();
    level.Reset();
    EXPECT_EQ(level.Version(), 3);
    EXPECT_EQ(level.GetTrackLevel(1)->Version(), 3);
    // Index 1 is the row with id 2, last looked up before the two resets.
    EXPECT_EQ(level.TrackLevelItems()[1].Version(), 1);  // stamped only when looked up
}

// Compares addresses, not contents: the getter has to return the very row the workbook holds. In
// the copied workbook an equal row of the original would have the same contents, and only the
// address tells them apart.
TEST(WorkbookLookupTest, GetterForwardsToItsOwnWorkbook) {
    const Level original = LevelsWithIds({1, 2});
    EXPECT_EQ(original.DataGetterObject().GetTrackLevel(2), original.GetTrackLevel(2));
    const Level copy = original;
    // A copied workbook's getter answers from the copy, not from the original.
    EXPECT_EQ(copy.DataGetterObject().GetTrackLevel(2), &copy.TrackLevelItems()[1]);
    EXPECT_EQ(copy.DataGetterObject().GetTrackLevel(3), nullptr);
}

// Id 2 is present in both sheets but id 1 only among the shields, so GetSplitShot(1) must miss
// although GetShield(1) hits. The sheet behind GetDashTitan is not listed in the initialiser, and
// a lookup there finds nothing.
TEST(WorkbookLookupTest, WeaponDataSheetsAreSearchedSeparately) {
    const ExcelData::WeaponData weaponData({
        .shield = test::RowsFromJson<ExcelData::Shield>(json::array(
            {{{"Id", 1}, {"Level", 1}, {"Time", 12.5}}, {{"Id", 2}, {"Level", 2}, {"Time", 10}}})),
        .splitShot = test::RowsFromJson<ExcelData::SplitShot>(
            json::array({{{"Id", 2}, {"Level", 2}, {"Angle", 20}, {"Bullet", 3}}})),
    });
    ASSERT_NE(weaponData.GetShield(1), nullptr);
    EXPECT_FLOAT_EQ(weaponData.GetShield(1)->Time(), 12.5f);
    EXPECT_EQ(weaponData.GetSplitShot(1), nullptr);
    EXPECT_FLOAT_EQ(weaponData.GetSplitShot(2)->Bullet(), 3.f);
    EXPECT_EQ(weaponData.GetDashTitan(1), nullptr);
    EXPECT_EQ(weaponData.DataGetterObject().GetShield(2), weaponData.GetShield(2));
}

// "Id" and "ID" are two separate columns that differ only in case: the first is the row number,
// the second the text that GetEventId returns.
json EventRow(int id, const std::string& event, const std::string& analyticsId, int rangeType) {
    return {{"Id", id},
            {"Name", "n" + std::to_string(id)},
            {"Event", event},
            {"ID", analyticsId},
            {"RangeType", rangeType}};
}

// Rows 1 and 3 share the name "Win", and the earlier one decides. An unknown name gives an empty
// optional, not an empty string.
TEST(FBEventTest, EventIdIsThatOfTheFirstMatchingRow) {
    const FBEvent events(test::RowsFromJson<FBEventT>(json::array({
        EventRow(1, "Win", "win_a", 0),
        EventRow(2, "Lose", "lose", 1),
        EventRow(3, "Win", "win_b", 1),
    })));
    EXPECT_EQ(events.GetEventId("Win"), "win_a");
    EXPECT_EQ(events.GetEventId("Lose"), "lose");
    EXPECT_EQ(events.GetEventId("Draw"), std::nullopt);
    EXPECT_EQ(events.GetEventId("win"), std::nullopt);  // names are compared exactly
}

// Only rows whose RangeType is 1 count as daily. Types 0 and 2 are left out, so rows 1 and 4
// remain, in that order.
TEST(FBEventTest, DailyEventsKeepTableOrder) {
    const FBEvent events(test::RowsFromJson<FBEventT>(json::array({
        EventRow(1, "a", "a", 1),
        EventRow(2, "b", "b", 0),
        EventRow(3, "c", "c", 2),
        EventRow(4, "d", "d", 1),
    })));
    const std::vector<const FBEventT*> daily = events.GetAllDailyEvent();
    ASSERT_EQ(daily.size(), 2u);
    EXPECT_EQ(daily[0]->Id(), 1);
    EXPECT_EQ(daily[1]->Id(), 4);
}

// A table without daily rows and a default-constructed one with no rows both give an empty list.
TEST(FBEventTest, NoDailyRowsGiveAnEmptyList) {
    const FBEvent events(test::RowsFromJson<FBEventT>(json::array({EventRow(1, "a", "a", 0)})));
    EXPECT_TRUE(events.GetAllDailyEvent().empty());
    EXPECT_TRUE(FBEvent().GetAllDailyEvent().empty());
}

// WpBulletAt and AnimAt take an index from zero into the bar-separated column. Index 3 of three
// entries gives an empty text instead of failing.
TEST(SkinRowTest, StageEntriesSplitOnBars) {
    const auto skins = test::RowsFromJson<ExcelData::Skin>(json::array({{
        {"Id", 1},
        {"Name", "a"},
        {"NameB", "b"},
        {"NameC", "c"},
        {"Weapon", "w"},
        {"WpBullet", "bullet000|bullet001|bullet002"},
        {"Anim", "throw|shoot|arrow"},
        {"Attack", 1},
        {"Price", 0},
        {"SkinType", 1},
        {"SkinState", 1},
        {"LockTimes", 0},
        {"NowLockTimes", 0},
        {"Prefab", "Skins/Skin1"},
    }}));
    EXPECT_EQ(skins[0].WpBulletAt(0), "bullet000");
    EXPECT_EQ(skins[0].WpBulletAt(2), "bullet002");
    EXPECT_EQ(skins[0].AnimAt(1), "shoot");
    EXPECT_EQ(skins[0].AnimAt(3), "");
}

// An index out of range and an entry that is present but empty both give "", so the result alone
// cannot tell them apart; the count can. It is the number of bars plus one: "a||" has two bars and
// so three entries.
TEST(ListEntryTest, Cases) {
    struct Case {
        std::string_view list;
        int index;
        std::string_view entry;
    };
    const Case cases[] = {
        {"a|b|c", 0, "a"}, {"a|b|c", 2, "c"},       {"a|b|c", 3, ""}, {"a|b|c", -1, ""},
        {"a||c", 1, ""},   {"single", 0, "single"}, {"", 0, ""},      {"a|", 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tables::ListEntry(c.list, c.index), c.entry) << c.list << " @" << c.index;
    }
    EXPECT_EQ(tables::ListEntryCount("a|b|c"), 3);
    EXPECT_EQ(tables::ListEntryCount("abc"), 1);
    EXPECT_EQ(tables::ListEntryCount("a||"), 3);
}

// Text columns are quoted, number lists are bracketed, and characters outside ASCII appear
// unescaped.
TEST(RowTextTest, NamesTheTypeAndEveryColumn) {
    const auto rows = test::RowsFromJson<TrackLevel>(json::array({
        {{"Id", 5}, {"Name", "第5关"}, {"LevelSection", {3, 1, 51}}, {"SkinExperience", 2}},
    }));
    EXPECT_EQ(rows[0].ToString(),
              "TrackLevel {Id=5, Name=\"第5关\", LevelSection=[3, 1, 51], SkinExperience=2}");
}

}  // namespace table_lookup_test
}  // namespace game
