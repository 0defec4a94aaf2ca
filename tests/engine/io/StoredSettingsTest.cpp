/*
 * Exercises the settings store through its whole life: opening a file, typed reads and writes in
 * memory, saving by Save, Pump or destruction, and export and restore as XML. The fixture class
 * gives each test its own folder and path, and results are often checked by opening a second store
 * on the same path, which sees only what reached the disk. Time is handed to Pump as an argument,
 * so delays are tested without sleeping. Unusable files must be renamed before anything is written
 * in their place; if that fails, saving must fail too.
 */
#include "engine/io/StoredSettings.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <regex>

#include <gtest/gtest.h>

#include "IoTestFiles.h"

namespace engine {
namespace stored_settings_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;
using test::FileNames;
using test::ReadText;
using test::TempDir;
using test::WriteText;

std::string Fixture() {
    return ReadText(test::FixturePath("android_prefs.xml"));
}

class StoredSettingsTest : public testing::Test {
protected:
    // Each call writes the fixture anew, so a test that wants to see its own saved changes must
    // reopen file_ and not call this again.
    fs::path WithFixture() const {
        WriteText(file_, Fixture());
        return file_;
    }

    // Must stay above file_: members are initialised in order of declaration, and file_ is built
    // from this folder.
    TempDir dir_;
    const fs::path file_ = dir_ / "prefs.xml";
};

TEST_F(StoredSettingsTest, ReadsTheAndroidFile) {
    const StoredSettings settings(WithFixture());
    EXPECT_EQ(settings.GetInt("Level"), 7);
    EXPECT_EQ(settings.GetInt("GameGold"), 12500);
    EXPECT_EQ(settings.GetFloat("OnlineTime"), 5321.75f);
    EXPECT_EQ(settings.GetFloat("Scale"), 1e-5f);
    EXPECT_EQ(settings.GetFloat("_cameraZ"), -5.f);
    EXPECT_EQ(settings.GetString("Notice"), "第一关 & 第二关\n<加油> \"勇士\"");
    // A stored empty string is a value, so the default must not take its place.
    EXPECT_EQ(settings.GetString("Empty", "default"), "");
    EXPECT_TRUE(settings.HasKey("IsFirstLaunch"));
    EXPECT_TRUE(settings.HasKey("Tags"));
    EXPECT_FALSE(settings.MovedAsideTo().has_value());
}

TEST_F(StoredSettingsTest, ExportsTheFileItRead) {
    const StoredSettings settings(WithFixture());
    EXPECT_EQ(settings.ExportDocument(), Fixture());
}

// The boolean, long and set entries must survive a rewrite caused by an unrelated change.
TEST_F(StoredSettingsTest, KeepsOtherKindsWhenWriting) {
    {
        StoredSettings settings(WithFixture());
        settings.SetInt("Level", 8);
        ASSERT_TRUE(settings.Save());
    }
    std::string expected = Fixture();
    const std::string from = "<int name=\"Level\" value=\"7\" />";
    // If the fixture lacks this exact text, find gives npos and replace throws, so the test cannot
    // pass by comparing an unchanged string.
    expected.replace(expected.find(from), from.size(), "<int name=\"Level\" value=\"8\" />");
    EXPECT_EQ(ReadText(file_), expected);
}

TEST_F(StoredSettingsTest, ReadingAnotherKindGivesTheDefault) {
    const StoredSettings settings(WithFixture());
    // Kinds are not converted, not even a long or a float to an int. The -1 differs from the
    // built-in default 0, so it shows that the caller's default was used.
    EXPECT_EQ(settings.GetInt("OnlineTime", -1), -1);      // float
    EXPECT_EQ(settings.GetInt("QuestType", -1), -1);       // string
    EXPECT_EQ(settings.GetInt("IsFirstLaunch", -1), -1);   // boolean
    EXPECT_EQ(settings.GetInt("MessageId", -1), -1);       // long
    EXPECT_EQ(settings.GetFloat("Level", -1.f), -1.f);     // int
    EXPECT_EQ(settings.GetString("Level", "def"), "def");  // int
    EXPECT_EQ(settings.GetString("Tags", "def"), "def");   // set
    EXPECT_EQ(settings.GetInt("Missing", 33), 33);
    EXPECT_EQ(settings.GetInt("Missing"), 0);
    EXPECT_EQ(settings.GetFloat("Missing"), 0.f);
    EXPECT_EQ(settings.GetString("Missing"), "");
}

TEST_F(StoredSettingsTest, SettingAnotherKindReplacesTheEntry) {
    StoredSettings settings(WithFixture());
    settings.SetInt("OnlineTime", 3);
    settings.SetString("IsFirstLaunch", "no");
    EXPECT_EQ(settings.GetInt("OnlineTime"), 3);
    // The int took the place of the float under that name; the two do not exist side by side.
    EXPECT_EQ(settings.GetFloat("OnlineTime", -1.f), -1.f);
    EXPECT_EQ(settings.GetString("IsFirstLaunch"), "no");
    ASSERT_TRUE(settings.Save());
    EXPECT_NE(ReadText(file_).find("<int name=\"OnlineTime\" value=\"3\" />"), std::string::npos);
    EXPECT_NE(ReadText(file_).find("<string name=\"IsFirstLaunch\">no</string>"),
              std::string::npos);
}

TEST_F(StoredSettingsTest, ValuesSurviveReopening) {
    // These values break easily on the way through text: negative zero, the smallest denormal, the
    // largest finite float, and 5/3, which needs many digits. The literal 16777217 already rounds
    // to 16777216, since a float has 24 significant bits.
    const float floats[] = {0.1f,
                            -0.f,
                            1e-45f,
                            3.4028235e38f,
                            16777217.f,
                            5.f / 3.f,
                            std::numeric_limits<float>::infinity()};
    const char* strings[] = {"", "   ", "第一关\n第二关", "<a href=\"x\">&amp;</a>", "tab\tcr\r"};
    {
        StoredSettings settings(file_);
        settings.SetInt("max", std::numeric_limits<int>::max());
        settings.SetInt("min", std::numeric_limits<int>::min());
        for (size_t i = 0; i < std::size(floats); ++i) {
            settings.SetFloat("f" + std::to_string(i), floats[i]);
        }
        for (size_t i = 0; i < std::size(strings); ++i) {
            settings.SetString("s" + std::to_string(i), strings[i]);
        }
        // NaN is kept out of the array because its bits may change on the way through text; it is
        // checked with isnan.
        settings.SetFloat("nan", std::nanf(""));
        ASSERT_TRUE(settings.Save());
    }
    const StoredSettings settings(file_);
    EXPECT_EQ(settings.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(settings.GetInt("min"), std::numeric_limits<int>::min());
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Bits are compared because -0.0 and 0.0 are equal as floats, and a lost sign would pass
        // unnoticed.
        EXPECT_EQ(std::bit_cast<uint32_t>(settings.GetFloat("f" + std::to_string(i))),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(settings.GetString("s" + std::to_string(i)), strings[i]);
    }
    EXPECT_TRUE(std::isnan(settings.GetFloat("nan")));
}

TEST_F(StoredSettingsTest, WritesKeysInNameOrder) {
    StoredSettings settings(file_);
    settings.SetInt("b", 2);
    settings.SetInt("a", 1);
    settings.SetInt("B", 3);
    // Order is by byte value and not by order of insertion, so capital B comes before a. A fixed
    // order makes the same settings give the same file.
    EXPECT_EQ(settings.ExportDocument(),
              "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n"
              "    <int name=\"B\" value=\"3\" />\n"
              "    <int name=\"a\" value=\"1\" />\n"
              "    <int name=\"b\" value=\"2\" />\n</map>\n");
}

TEST_F(StoredSettingsTest, DeletionsArePersisted) {
    {
        StoredSettings settings(WithFixture());
        settings.DeleteKey("Level");
        settings.DeleteKey("Tags");
        // Deleting a name that is not there is no error and leaves the other entries alone.
        settings.DeleteKey("NotThere");
        EXPECT_FALSE(settings.HasKey("Level"));
        ASSERT_TRUE(settings.Save());
    }
    {
        // Opened with file_, since WithFixture would put the deleted entries back.
        StoredSettings settings(file_);
        EXPECT_FALSE(settings.HasKey("Level"));
        EXPECT_FALSE(settings.HasKey("Tags"));
        EXPECT_EQ(settings.GetInt("GameGold"), 12500);
        settings.DeleteAll();
        ASSERT_TRUE(settings.Save());
    }
    // Deleting everything leaves a file with an empty map; the file itself is not removed.
    EXPECT_EQ(ReadText(file_),
              "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map />\n");
}

TEST_F(StoredSettingsTest, OnlyRealChangesMakeTheStoreDirty) {
    StoredSettings settings(WithFixture());
    // Setting a value that is already stored leaves the store clean, so a game that sets the same
    // values again and again causes no writes.
    settings.SetInt("Level", 7);
    settings.SetFloat("OnlineTime", 5321.75f);
    settings.SetString("QuestType", "PlayAGame");
    settings.DeleteKey("NotThere");
    EXPECT_FALSE(settings.IsDirty());
    // Near 5 the step between floats is about 0.0000005, so this is a different number, if only by
    // about two steps. The comparison therefore has no tolerance.
    settings.SetFloat("_cameraZ", -5.000001f);
    EXPECT_TRUE(settings.IsDirty());
}

TEST_F(StoredSettingsTest, RefusesTextWithNul) {
    StoredSettings settings(file_);
    // The length 3 is given because the zero byte would otherwise end the text after a. That a is
    // missing afterwards shows that the key was refused whole and not cut short.
    settings.SetString("k", std::string_view("a\0b", 3));
    settings.SetInt(std::string_view("a\0b", 3), 1);
    EXPECT_FALSE(settings.HasKey("k"));
    EXPECT_FALSE(settings.HasKey("a"));
    EXPECT_FALSE(settings.IsDirty());
}

TEST_F(StoredSettingsTest, SaveWithoutChangesWritesNothing) {
    StoredSettings settings(file_);
    EXPECT_TRUE(settings.Save());
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(StoredSettingsTest, EmptyPathKeepsValuesInMemoryUntilOpened) {
    // The braces matter: with round brackets this line would declare a function.
    StoredSettings settings{fs::path()};
    settings.SetInt("Level", 3);
    // Without a path there is nothing to write to, yet Save reports success and clears the dirty
    // mark.
    EXPECT_TRUE(settings.Save());
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_EQ(settings.GetInt("Level"), 3);

    EXPECT_TRUE(settings.Open(WithFixture()));
    // Opening a file replaces what was in memory: Level is the file's 7 and not the 3 set before.
    EXPECT_EQ(settings.GetInt("Level"), 7);
    settings.SetInt("Level", 8);
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(StoredSettings(file_).GetInt("Level"), 8);
}

TEST_F(StoredSettingsTest, DestructionFlushes) {
    {
        // Neither Save nor Pump is called, so the destructor at the end of this block is what
        // writes the value.
        StoredSettings settings(file_);
        settings.SetInt("Level", 4);
    }
    EXPECT_EQ(StoredSettings(file_).GetInt("Level"), 4);
}

TEST_F(StoredSettingsTest, PumpWritesHalfASecondAfterTheFirstChange) {
    StoredSettings settings(file_);
    // The test moves this time on by hand, and its absolute value does not matter.
    const auto t0 = StoredSettings::Clock::time_point() + 100s;
    settings.Pump(t0);
    settings.SetInt("Level", 2);
    settings.Pump(t0);
    settings.SetInt("Level", 3);  // a later change does not postpone the write
    // The limit is exact: one millisecond short of the half second writes nothing, and the full
    // 500 ms writes.
    settings.Pump(t0 + 499ms);
    EXPECT_FALSE(fs::exists(file_));
    settings.Pump(t0 + 500ms);
    ASSERT_TRUE(fs::exists(file_));
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_EQ(StoredSettings(file_).GetInt("Level"), 3);

    // The next change starts a new half second.
    settings.SetInt("Level", 4);
    // The setter gets no time, so the wait starts at the first Pump that sees the change. Counted
    // from the last write at 500 ms, it would be over already and this call would write.
    settings.Pump(t0 + 2s);
    settings.Pump(t0 + 2s + 499ms);
    EXPECT_TRUE(settings.IsDirty());
    settings.Pump(t0 + 2s + 500ms);
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_EQ(StoredSettings(file_).GetInt("Level"), 4);
}

TEST_F(StoredSettingsTest, FailedWritesAreRetriedAboutOnceASecond) {
    const fs::path blocker = dir_ / "blocked";
    WriteText(blocker, "a file where the folder should be");
    const fs::path file = blocker / "prefs.xml";
    StoredSettings settings(file);
    settings.SetInt("Level", 9);

    const auto t0 = StoredSettings::Clock::time_point() + 100s;
    settings.Pump(t0);
    settings.Pump(t0 + 500ms);  // fails
    EXPECT_TRUE(settings.IsDirty());
    EXPECT_EQ(settings.GetInt("Level"), 9);
    // The failed write leaves the change in memory and the store dirty, so this second attempt is
    // a real one.
    EXPECT_FALSE(settings.Save());  // fails too, and pushes the next retry back

    fs::remove(blocker);
    // Save gets no time either, so the one-second wait runs from this Pump: at 1500 ms only 900 ms
    // have passed and nothing is written, although the path is free by now, and at 1600 ms the
    // write goes through.
    settings.Pump(t0 + 600ms);
    settings.Pump(t0 + 1500ms);
    EXPECT_TRUE(settings.IsDirty());
    EXPECT_FALSE(fs::exists(file));
    settings.Pump(t0 + 1600ms);
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_EQ(StoredSettings(file).GetInt("Level"), 9);
}

struct CorruptCase {
    // Each case is a function and not a string, since one is made by growing a file and another is
    // a folder.
    const char* name;
    std::function<void(const fs::path&)> write;
};

std::vector<CorruptCase> CorruptCases() {
    // The random bytes carry the s suffix so that the zeros inside them do not end the string.
    return {
        {"truncated",
         [](const fs::path& p) {
             // Cutting 20 bytes takes away the closing map tag and the end of the last entry.
             const std::string fixture = Fixture();
             WriteText(p, fixture.substr(0, fixture.size() - 20));
         }},
        {"empty", [](const fs::path& p) { WriteText(p, ""); }},
        {"random bytes", [](const fs::path& p) { WriteText(p, "\x89PNG\r\n\x1a\n\0\0\xff<map"s); }},
        {"100 MB of zeros",
         [](const fs::path& p) {
             // The file must exist before it can be resized; growing it fills it with zeros
             // without building 100 MB in memory.
             WriteText(p, "");
             fs::resize_file(p, 100u * 1024u * 1024u);
         }},
        {"deep nesting", [](const fs::path& p) { WriteText(p, test::DeeplyNestedXml(100000)); }},
        {"DOCTYPE with entities",
         [](const fs::path& p) {
             WriteText(
                 p,
                 "<?xml version='1.0'?><!DOCTYPE map [<!ENTITY e SYSTEM \"file:///etc/passwd\">"
                 "]><map><string name=\"s\">&e;</string></map>");
         }},
        {"wrong root",
         [](const fs::path& p) { WriteText(p, "<maps><int name=\"a\" value=\"1\"/></maps>"); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
    };
}

TEST_F(StoredSettingsTest, UnusableFilesAreMovedAsideAndDefaultsUsed) {
    // The name carries a UTC-style stamp such as 20240305T211409Z, with a number after it when
    // needed to keep names apart.
    const std::regex asideName(R"(prefs\.xml\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    for (const CorruptCase& c : CorruptCases()) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path file = dir / "prefs.xml";
        c.write(file);
        // Size and first bytes are taken now because opening the store moves the file. A folder
        // gives 0 and an empty head, so the comparison below is skipped for it, as for the empty
        // file.
        const std::uintmax_t size = fs::is_regular_file(file) ? fs::file_size(file) : 0;
        const std::string head = fs::is_regular_file(file) ? test::ReadHead(file, 64) : "";

        StoredSettings settings(file);
        ASSERT_TRUE(settings.MovedAsideTo().has_value());
        const fs::path aside = *settings.MovedAsideTo();
        EXPECT_TRUE(std::regex_match(aside.filename().string(), asideName)) << aside;
        EXPECT_EQ(aside.parent_path(), dir.Path());
        EXPECT_FALSE(fs::exists(file));
        if (size > 0) {
            EXPECT_EQ(fs::file_size(aside), size);
            EXPECT_EQ(test::ReadHead(aside, 64), head);
        }
        EXPECT_EQ(settings.GetInt("Level", 1), 1);
        // The key s stands in the DOCTYPE case; finding it would mean that part of a rejected file
        // was taken over.
        EXPECT_FALSE(settings.HasKey("s"));

        // Once the bad file is out of the way the path can be written again, and the copy set
        // aside must survive that write.
        settings.SetInt("Level", 2);
        ASSERT_TRUE(settings.Save());
        EXPECT_EQ(StoredSettings(file).GetInt("Level"), 2);
        EXPECT_TRUE(fs::exists(aside));
    }
}

TEST_F(StoredSettingsTest, OpenReportsWhetherTheFileWasUsable) {
    // A missing file is a normal start and not a failure, and the same store can be opened on
    // another path later.
    StoredSettings settings(dir_ / "missing.xml");
    EXPECT_TRUE(settings.Open(WithFixture()));
    WriteText(dir_ / "bad.xml", "<oops");
    // The store does not fall back on the file opened before: Level is gone, and the defaults
    // apply.
    EXPECT_FALSE(settings.Open(dir_ / "bad.xml"));
    EXPECT_FALSE(settings.HasKey("Level"));
}

TEST_F(StoredSettingsTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
    WriteText(file_, "first broken");
    const fs::path first = *StoredSettings(file_).MovedAsideTo();
    WriteText(file_, "second broken");
    // Both moves can fall within the same second and give the same stamp, so the stamp alone
    // cannot keep the names apart.
    const fs::path second = *StoredSettings(file_).MovedAsideTo();
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadText(first), "first broken");
    EXPECT_EQ(ReadText(second), "second broken");
}

// When the broken file cannot be moved, nothing may be written over it.
TEST_F(StoredSettingsTest, UnmovableBrokenFileIsNeverOverwritten) {
    // Common file systems allow 255 bytes in a name. With the 9 characters of the mark and 16 of
    // the stamp this comes to 260, so the move fails. A temporary name with 11 more characters
    // would still fit at 246, so it is not the length of the name that stops the save.
    const fs::path file = dir_ / std::string(235, 'p');  // no room for the ".corrupt-..." suffix
    WriteText(file, "<map><int name=\"Level\" value=\"5\"");
    StoredSettings settings(file);
    EXPECT_FALSE(settings.MovedAsideTo().has_value());
    settings.SetInt("Level", 1);
    // The change stays in memory and dirty, and the broken file, which may still be of use, keeps
    // its bytes.
    EXPECT_FALSE(settings.Save());
    EXPECT_TRUE(settings.IsDirty());
    EXPECT_EQ(ReadText(file), "<map><int name=\"Level\" value=\"5\"");
}

TEST_F(StoredSettingsTest, BadEntriesAreSkippedWithoutMovingTheFile) {
    WriteText(file_,
              "<map><int name=\"A\" value=\"x\"/><int name=\"B\" value=\"2\"/>"
              "<float name=\"C\" value=\"?\"/></map>");
    const StoredSettings settings(file_);
    EXPECT_FALSE(settings.MovedAsideTo().has_value());
    EXPECT_FALSE(settings.HasKey("A"));
    EXPECT_FALSE(settings.HasKey("C"));
    EXPECT_EQ(settings.GetInt("B"), 2);
    // Neither a copy nor a temporary file appears: reading past bad entries does not touch the
    // folder.
    EXPECT_EQ(FileNames(dir_.Path()), std::vector<std::string>{file_.filename().string()});
}

TEST_F(StoredSettingsTest, LaterEntryOfTheSameNameWins) {
    // The two entries differ in kind as well, so the later one replaces both the kind and the
    // value of the earlier one.
    WriteText(file_, "<map><int name=\"A\" value=\"1\"/><string name=\"A\">two</string></map>");
    EXPECT_EQ(StoredSettings(file_).GetString("A"), "two");
}

TEST_F(StoredSettingsTest, RestoreReplacesTheWholeStoreAndSaves) {
    StoredSettings settings(file_);
    // This change was never saved; the restore must drop it and not merge it into the new content.
    settings.SetInt("OnlyHere", 1);
    std::string error;
    ASSERT_TRUE(settings.RestoreDocument(Fixture(), &error)) << error;
    EXPECT_FALSE(settings.HasKey("OnlyHere"));
    EXPECT_EQ(settings.GetInt("Level"), 7);
    // Save is not called here: the restore writes the file itself and leaves the store clean.
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_EQ(ReadText(file_), Fixture());
}

TEST_F(StoredSettingsTest, BadRestoreChangesNothing) {
    StoredSettings settings(WithFixture());
    // The pending change makes the store differ from its file, so the export below would show it
    // if a failed restore fell back on the file's content.
    settings.SetInt("Unsaved", 5);
    const std::string before = settings.ExportDocument();
    const std::string bad[] = {
        Fixture().substr(0, 300),
        "<!DOCTYPE map [<!ENTITY x \"y\">]><map><int name=\"Level\" value=\"1\"/></map>",
        "<list><int name=\"Level\" value=\"1\"/></list>",
        test::DeeplyNestedXml(100000),
        "\x01\x02\x03",
    };
    for (const std::string& xml : bad) {
        std::string error;
        EXPECT_FALSE(settings.RestoreDocument(xml, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(settings.ExportDocument(), before);
    }
    // The file still lacks the pending change, so a failed restore does not write to disk at all.
    EXPECT_EQ(ReadText(file_), Fixture());
}

TEST_F(StoredSettingsTest, ParseDocumentExposesEntriesForRestoringByHand) {
    std::string error;
    // Called without a store, so a caller can look at a document first and take over chosen
    // entries without changing anything.
    const std::optional<SettingsDocument> document =
        StoredSettings::ParseDocument(Fixture(), &error);
    ASSERT_TRUE(document.has_value()) << error;
    // This must stop the test on failure, since the lines below index into the list. The count
    // covers the boolean, long and set entries too, which the store has no getters for in these
    // tests.
    ASSERT_EQ(document->entries.size(), 12u);
    EXPECT_EQ(document->entries[1].kind, settings_kind::kInt);
    EXPECT_EQ(document->entries[1].name, "GameGold");
    EXPECT_EQ(document->entries[1].value, "12500");
}

}  // namespace stored_settings_test
}  // namespace engine
