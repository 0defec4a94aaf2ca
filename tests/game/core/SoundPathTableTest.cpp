/*
 * Feeds JSON texts to ParseSoundPaths and compares both the resulting dictionary and the logged
 * errors with what each case expects. Together the cases fix the contract: an unreadable document
 * gives an empty dictionary and one error, whereas a bad row is skipped with one error and the
 * rows around it are still read.
 */
#include "game/core/SoundPathTable.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/LogCapture.h"

namespace game::Framework {
namespace sound_path_table_test {

using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

// One input with its full outcome. An empty logged list means that the text must be read without a
// single message.
struct TableCase {
    const char* name;
    const char* text;
    SoundPathDict expected;
    std::vector<std::string> logged;  // a fragment of each error, in order
};

TEST(SoundPathTableTest, ReadsGoodRowsAndReportsEveryBadOne) {
    // Row numbers in the errors count from 0 over all rows, good and bad. The Id 4294967297 is
    // 2^32 + 1, which would turn into a plausible 1 if it were cut to 32 bits, so it has to be
    // refused and not converted. An empty text is an error, but an empty array is a valid table.
    const TableCase kCases[] = {
        {"two rows",
         R"([{"Id": 1, "path": "Sounds/Bgm"}, {"Id": 203, "path": "Sounds/Click"}])",
         {{1, "Sounds/Bgm"}, {203, "Sounds/Click"}},
         {}},
        {"an empty table", "[]", {}, {}},
        {"empty text", "", {}, {"not JSON"}},
        {"not JSON", R"([{"Id": 1, "path": "Sounds/Bgm"})", {}, {"not JSON"}},
        {"not an array", R"({"Id": 1, "path": "Sounds/Bgm"})", {}, {"must be a JSON array"}},
        {"a row that is not an object",
         R"([7, {"Id": 4, "path": "Sounds/Coin"}])",
         {{4, "Sounds/Coin"}},
         {"SoundPath[0]: a row must be an object"}},
        {"ids that are not whole numbers",
         R"([{"path": "Sounds/A"}, {"Id": "4", "path": "Sounds/B"}, {"Id": 4.5, "path": "C"},
             {"Id": 4294967297, "path": "Sounds/D"}, {"Id": 5, "path": "Sounds/Win"}])",
         {{5, "Sounds/Win"}},
         {"SoundPath[0]: \"Id\"", "SoundPath[1]: \"Id\"", "SoundPath[2]: \"Id\"",
          "SoundPath[3]: \"Id\""}},
        {"paths that are not texts",
         R"([{"Id": 4}, {"Id": 5, "path": 5}])",
         {},
         {"SoundPath[0]: \"path\"", "SoundPath[1]: \"path\""}},
        {"paths that leave the content folder",
         R"([{"Id": 4, "path": "../secret"}, {"Id": 5, "path": "/etc/passwd"},
             {"Id": 6, "path": ""}, {"Id": 7, "path": "Sounds/Throw"}])",
         {{7, "Sounds/Throw"}},
         {"SoundPath[0]: path \"../secret\" is refused", "SoundPath[1]: path \"/etc/passwd\"",
          "SoundPath[2]: path \"\" is refused"}},
        {"a repeated id keeps its first path",
         R"([{"Id": 4, "path": "Sounds/Coin"}, {"Id": 4, "path": "Sounds/Other"}])",
         {{4, "Sounds/Coin"}},
         {"SoundPath[1]: Id 4 is already used; keeping \"Sounds/Coin\""}},
    };
    for (const TableCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, opened before parsing, keeps the messages of one case out
        // of the next one's count.
        const test::LogCapture capture;
        const SoundPathDict dict = ParseSoundPaths(c.text);
        // The comparison ignores order, so the cases do not rely on how the dictionary iterates.
        EXPECT_THAT(dict, UnorderedElementsAreArray(c.expected.begin(), c.expected.end()));
        const std::vector<std::string> lines = capture.lines();
        // Equal counts are required before the loop indexes c.logged by line number. A mismatch
        // ends the whole test, so later cases do not run.
        ASSERT_EQ(lines.size(), c.logged.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_THAT(lines[i], HasSubstr("error: "));
            EXPECT_THAT(lines[i], HasSubstr(c.logged[i]));
        }
    }
}

}  // namespace sound_path_table_test
}  // namespace game::Framework
