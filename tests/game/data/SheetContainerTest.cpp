/*
 * Checks lookups in a sheet container, by id through its map and by position through its row
 * array. Explosives builds a container from a list of ids, and a LogCapture taken before a failing
 * lookup shows the message it leaves. Returned pointers are compared with addresses in dataArray,
 * which proves which row was found and in which container.
 */
#include <gtest/gtest.h>

#include "game/core/LogCapture.h"
#include "game/data/TableTestRows.h"
#include "game/data/sheets/AutoCreators.h"

namespace game {
namespace sheet_container_test {

using nlohmann::json;

ExplosiveBullet_AutoCreator Explosives(const std::vector<int>& ids) {
    json rows = json::array();
    for (const int id : ids) {
        // atk is ten times the id, so a test can tell from the value which row it got.
        rows.push_back({{"Id", id}, {"Level", id}, {"atk", id * 10}, {"radius", 1.5}});
    }
    return ExplosiveBullet_AutoCreator(test::RowsFromJson<sheets::ExplosiveBulletRow>(rows));
}

TEST(SheetContainerTest, GetValueFindsRowsByIdInAnyOrder) {
    const ExplosiveBullet_AutoCreator sheet = Explosives({3, 1, 2});
    ASSERT_NE(sheet.GetValue(1), nullptr);
    EXPECT_EQ(sheet.GetValue(1)->Atk(), 10);
    EXPECT_EQ(sheet.GetValue(3), &sheet.dataArray()[0]);
    EXPECT_EQ(sheet.dataMap().size(), 3u);
}

TEST(SheetContainerTest, MissingKeyLogsAndGivesNone) {
    const ExplosiveBullet_AutoCreator sheet = Explosives({1, 2});
    const test::LogCapture capture;
    EXPECT_EQ(sheet.GetValue(7), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "error: dataMap中找不到key：7");
}

TEST(SheetContainerTest, IndexOutsideTheArrayLogsAndGivesNone) {
    const ExplosiveBullet_AutoCreator sheet = Explosives({4, 9});
    EXPECT_EQ(sheet.GetValueByIndex(1), &sheet.dataArray()[1]);
    // Capture starts after the valid lookup, so the expected lines come from the two bad indexes
    // alone.
    const test::LogCapture capture;
    EXPECT_EQ(sheet.GetValueByIndex(-1), nullptr);
    EXPECT_EQ(sheet.GetValueByIndex(2), nullptr);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"error: -1超出索引", "error: 2超出索引"}));
}

TEST(SheetContainerTest, EmptyContainerAnswersNone) {
    const ExplosiveBullet_AutoCreator sheet;
    const test::LogCapture capture;
    EXPECT_EQ(sheet.GetValue(1), nullptr);
    EXPECT_EQ(sheet.GetValueByIndex(0), nullptr);
    EXPECT_EQ(capture.lines().size(), 2u);
}

// Loading rejects repeated ids; a container built with one anyway must not fail.
TEST(SheetContainerTest, RepeatedIdKeepsTheFirstRow) {
    const ExplosiveBullet_AutoCreator sheet = Explosives({1, 2, 1});
    const test::LogCapture capture;
    // Both rows with id 1 have the same content, so only the address tells the first from the
    // third. The warning is caught although capture began after construction, because the map is
    // built on the first lookup.
    EXPECT_EQ(sheet.GetValue(1), &sheet.dataArray()[0]);
    EXPECT_EQ(sheet.dataMap().size(), 2u);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("repeated key 1"), std::string::npos);
    EXPECT_EQ(sheet.GetValueByIndex(2), &sheet.dataArray()[2]);
}

TEST(SheetContainerTest, CopyBuildsItsOwnMap) {
    const ExplosiveBullet_AutoCreator original = Explosives({1, 2});
    ASSERT_NE(original.GetValue(2), nullptr);  // map built on the original
    const ExplosiveBullet_AutoCreator copy = original;
    // The pointer must lead into the copy's own rows; a map taken over from the original would
    // still point at the original's.
    EXPECT_EQ(copy.GetValue(2), &copy.dataArray()[1]);
}

}  // namespace sheet_container_test
}  // namespace game
