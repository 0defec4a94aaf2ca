/*
 * Checks that SaveFile stores typed values under keys in a JSON file and gives them back after
 * reopening. Tests typically write through one SaveFile and read through a second one on the same
 * path, which separates what is in memory from what reached the disk. The later cases cover values
 * that cannot be stored, writes that fail and are retried, and unreadable files, which are moved
 * aside so that saving can go on.
 */
#include "engine/io/SaveFile.h"

#include <climits>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "IoTestFiles.h"

namespace engine {
namespace save_file_test {

namespace fs = std::filesystem;
using test::ReadText;
using test::TempDir;
using test::WriteText;
using Dictionary = std::map<int, std::vector<int>>;

class SaveFileTest : public testing::Test {
protected:
    // Must be declared before file_, whose initialiser uses it; members are initialised in
    // declaration order.
    TempDir dir_;
    const fs::path file_ = dir_ / "save.json";
};

TEST_F(SaveFileTest, EveryKindSurvivesReopening) {
    // Covers a negative key, an empty list and both ends of the int range.
    const Dictionary chests = {{4, {1, 2, 3}}, {8, {}}, {-1, {INT_MIN, INT_MAX}}};
    {
        SaveFile save(file_);
        EXPECT_TRUE(save.Save("i", -42));
        EXPECT_TRUE(save.Save("f", 0.1f));
        EXPECT_TRUE(save.Save("b", true));
        EXPECT_TRUE(save.Save("s", std::string("第一关\n\"quoted\"")));
        EXPECT_TRUE(save.Save("v", std::vector<int>{5, -6, 7}));
        EXPECT_TRUE(save.Save("TreasureChestDic", chests));
    }
    // The writer's scope has ended, so these values can only come from the file.
    const SaveFile save(file_);
    EXPECT_EQ(save.Load("i", 0), -42);
    // Compared exactly, not approximately: the decimal text in the file must lead back to the same
    // float.
    EXPECT_EQ(save.Load("f", 0.f), 0.1f);
    EXPECT_EQ(save.Load("b", false), true);
    EXPECT_EQ(save.Load("s", std::string()), "第一关\n\"quoted\"");
    EXPECT_EQ(save.Load("v", std::vector<int>{}), (std::vector<int>{5, -6, 7}));
    EXPECT_EQ(save.Load("TreasureChestDic", Dictionary{}), chests);
    EXPECT_EQ(save.Load("missing", 17), 17);
    EXPECT_FALSE(save.MovedAsideTo().has_value());
}

TEST_F(SaveFileTest, DictionaryIsAnObjectKeyedByNumber) {
    SaveFile save(file_);
    ASSERT_TRUE(save.Save("TreasureChestDic", Dictionary{{4, {1, 2}}, {12, {3}}}));
    // Parsed before comparing, so that key order and whitespace in the file do not matter. JSON
    // keys are strings, hence 4 is stored as "4".
    const nlohmann::json written = nlohmann::json::parse(ReadText(file_));
    EXPECT_EQ(written, nlohmann::json::parse(R"({"TreasureChestDic": {"4": [1, 2], "12": [3]}})"));
}

TEST_F(SaveFileTest, ValueOfAnotherShapeGivesTheDefault) {
    WriteText(file_, R"({
        "int": 3, "float": 1.5, "big": 3000000000, "negativeBig": -3000000000,
        "bool": true, "text": "x", "mixed": [1, "2"], "floats": [1.5],
        "badKey": {"x": [1]}, "badList": {"1": 2}, "null": null
    })");
    const SaveFile save(file_);
    // A fraction is not truncated to 1; the caller gets the default.
    EXPECT_EQ(save.Load("float", -1), -1);
    // 3000000000 is above INT_MAX, 2147483647, so it must neither wrap nor be clamped.
    EXPECT_EQ(save.Load("big", -1), -1);
    EXPECT_EQ(save.Load("negativeBig", -1), -1);
    EXPECT_EQ(save.Load("bool", -1), -1);
    EXPECT_EQ(save.Load("null", -1), -1);
    EXPECT_EQ(save.Load("text", -1.f), -1.f);
    EXPECT_EQ(save.Load("int", false), false);
    EXPECT_EQ(save.Load("int", std::string("def")), "def");
    // One element of the wrong kind rejects the whole list; a shortened list is never returned.
    EXPECT_EQ(save.Load("mixed", std::vector<int>{9}), std::vector<int>{9});
    EXPECT_EQ(save.Load("floats", std::vector<int>{9}), std::vector<int>{9});
    EXPECT_EQ(save.Load("int", std::vector<int>{9}), std::vector<int>{9});
    // "x" is not a number and so cannot be a dictionary key. In the next case the key is fine but
    // its value is 2 instead of a list.
    EXPECT_EQ(save.Load("badKey", Dictionary{{0, {0}}}), (Dictionary{{0, {0}}}));
    EXPECT_EQ(save.Load("badList", Dictionary{{0, {0}}}), (Dictionary{{0, {0}}}));
    EXPECT_EQ(save.Load("mixed", Dictionary{{0, {0}}}), (Dictionary{{0, {0}}}));
    // Whole numbers read as floats.
    EXPECT_EQ(save.Load("int", 0.f), 3.f);
}

TEST_F(SaveFileTest, UnstorableValuesAreRefused) {
    SaveFile save(file_);
    ASSERT_TRUE(save.Save("f", 2.f));
    // JSON has no notation for NaN or infinity.
    EXPECT_FALSE(save.Save("f", std::nanf("")));
    EXPECT_FALSE(save.Save("f", INFINITY));
    // Neither byte can occur in UTF-8. The key in the next check is invalid too: 0xC3 starts a
    // two-byte sequence that never ends.
    EXPECT_FALSE(save.Save("s", std::string("\xff\xfe")));
    EXPECT_FALSE(save.Save(std::string_view("\xc3"), 1));
    // A refused save must leave the earlier value in place, both in memory and, as checked below,
    // in the file.
    EXPECT_EQ(save.Load("f", 0.f), 2.f);
    EXPECT_FALSE(save.HasKey("s"));
    EXPECT_EQ(SaveFile(file_).Load("f", 0.f), 2.f);
}

TEST_F(SaveFileTest, EmptyPathKeepsValuesInMemory) {
    // Braces are needed here: with parentheses the line would declare a function instead of an
    // object.
    SaveFile save{fs::path()};
    EXPECT_TRUE(save.Save("a", 1));
    EXPECT_EQ(save.Load("a", 0), 1);
    // Opening a file replaces the values held so far; they are not merged into it.
    EXPECT_TRUE(save.Open(file_));
    EXPECT_FALSE(save.HasKey("a"));
}

TEST_F(SaveFileTest, DeleteKeyIsPersisted) {
    {
        SaveFile save(file_);
        save.Save("a", 1);
        save.Save("b", 2);
        EXPECT_TRUE(save.DeleteKey("a"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(save.DeleteKey("never there"));
        EXPECT_FALSE(save.HasKey("a"));
    }
    const SaveFile save(file_);
    EXPECT_FALSE(save.HasKey("a"));
    EXPECT_TRUE(save.HasKey("b"));
}

TEST_F(SaveFileTest, FailedWriteKeepsTheValueAndIsRetried) {
    // A regular file takes the place of the parent folder, so the save file cannot be created
    // until it is removed.
    const fs::path blocker = dir_ / "blocked";
    WriteText(blocker, "a file where the folder should be");
    const fs::path file = blocker / "save.json";
    {
        SaveFile save(file);
        EXPECT_FALSE(save.Save("TreasureChestDic", Dictionary{{4, {1}}}));
        EXPECT_EQ(save.Load("TreasureChestDic", Dictionary{}), (Dictionary{{4, {1}}}));
        EXPECT_FALSE(save.Flush());
        fs::remove(blocker);
        // The value was kept as unsaved, so Flush alone must write it, creating the missing folder
        // on the way.
        EXPECT_TRUE(save.Flush());
    }
    EXPECT_EQ(SaveFile(file).Load("TreasureChestDic", Dictionary{}), (Dictionary{{4, {1}}}));
}

TEST_F(SaveFileTest, UnusableFilesAreMovedAside) {
    // Builds 100000 nested objects around the number 1. The text is well-formed JSON, so only its
    // depth makes it unusable, and reading it must not exhaust the stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "{\"a\":";
    }
    deep += "1" + std::string(100000, '}');
    const struct {
        const char* name;
        // std::function, since one of the lambdas captures deep and so cannot become a plain
        // function pointer.
        std::function<void(const fs::path&)> write;
    } cases[] = {
        {"truncated", [](const fs::path& p) { WriteText(p, R"({"TreasureChestDic": {"4": [1,)"); }},
        {"empty", [](const fs::path& p) { WriteText(p, ""); }},
        {"random bytes", [](const fs::path& p) { WriteText(p, "\x93\x00\xff{garbage"); }},
        {"array root", [](const fs::path& p) { WriteText(p, "[1, 2, 3]"); }},
        {"deep nesting", [&deep](const fs::path& p) { WriteText(p, "{\"k\":" + deep + "}"); }},
        {"100 MB of zeros",
         [](const fs::path& p) {
             WriteText(p, "");
             // Growing the file fills it with zeros without building 100 MB in memory first.
             fs::resize_file(p, 100u * 1024u * 1024u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path file = dir / "save.json";
        c.write(file);
        // Taken before the SaveFile is constructed, because the constructor already moves the file
        // away.
        const std::uintmax_t size = fs::file_size(file);

        SaveFile save(file);
        ASSERT_TRUE(save.MovedAsideTo().has_value());
        EXPECT_EQ(fs::file_size(*save.MovedAsideTo()), size);
        EXPECT_FALSE(save.HasKey("TreasureChestDic"));
        EXPECT_FALSE(save.HasKey("k"));
        EXPECT_TRUE(save.Save("TreasureChestDic", Dictionary{{0, {1}}}));
        // The path is free again after the move, so a new save must reach the disk.
        EXPECT_EQ(SaveFile(file).Load("TreasureChestDic", Dictionary{}), (Dictionary{{0, {1}}}));
        EXPECT_TRUE(fs::exists(*save.MovedAsideTo()));
    }
}

}  // namespace save_file_test
}  // namespace engine
