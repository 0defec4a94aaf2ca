// What the stored settings do when a write would lose part of the file, and how failed writes
// are told.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IoTestFiles.h"
#include "engine/io/SaveHealth.h"
#include "engine/io/StoredSettings.h"
#include "engine/ui/Utf8.h"
#include "support/ChildProcess.h"

namespace engine {
namespace stored_settings_keep_test {

namespace fs = std::filesystem;
using test::FileNames;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// Picks out the copies made before a lossy write by the start of their name, so other files in the
// folder do not count.
std::vector<std::string> KeptCopies(const fs::path& folder) {
    std::vector<std::string> kept;
    for (const std::string& name : FileNames(folder)) {
        if (name.starts_with("prefs.xml.kept-")) {
            kept.push_back(name);
        }
    }
    return kept;
}

struct LossCase {
    const char* name;
    std::string entry;  // the entry the next write would lose or replace
    std::string key;    // the key the game then writes
};

TEST(StoredSettingsKeep, FileIsCopiedAsideBeforeAWriteThatLosesAnEntry) {
    // Two kinds of loss are covered. With the key Other, the entry is one the store could not
    // read, so rewriting the file drops it. With GameGold or Level, the entry is readable but of
    // another kind, and the int written under the same name replaces it.
    const LossCase cases[] = {
        {"int with letters", R"(<int name="Level" value="12abc" />)", "Other"},
        {"int with a blank", R"(<int name="Level" value=" 4" />)", "Other"},
        {"int past the range", R"(<int name="Level" value="2147483648" />)", "Other"},
        {"text that is not UTF-8", "<string name=\"Name\">\xff\xfe ok</string>", "Other"},
        {"name that is not UTF-8", "<int name=\"\xc3\x28\" value=\"1\" />", "Other"},
        {"kind that is not UTF-8", "<\xe6loat name=\"Scale\" value=\"1\" />", "Other"},
        {"int key stored as string", R"(<string name="GameGold">500</string>)", "GameGold"},
        {"int key stored as float", R"(<float name="Level" value="3.0" />)", "Level"},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path file = dir / "prefs.xml";
        // Keep is a good entry beside the bad one: reading it back as 2 shows that the file was
        // opened and not rejected as a whole.
        const std::string original = "<map>" + c.entry + R"(<int name="Keep" value="2" /></map>)";
        WriteText(file, original);

        StoredSettings settings(file);
        EXPECT_EQ(settings.GetInt("Keep"), 2);
        EXPECT_TRUE(KeptCopies(dir.Path()).empty()) << "nothing is copied before a write";
        settings.SetInt(c.key, 7);
        ASSERT_TRUE(settings.Save());

        const std::vector<std::string> kept = KeptCopies(dir.Path());
        // This must stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(kept.size(), 1u);
        ASSERT_TRUE(settings.KeptCopy().has_value());
        EXPECT_EQ(settings.KeptCopy()->filename(), kept.front());
        // The copy holds the original bytes, including those that are not UTF-8, while the
        // rewritten file must be valid UTF-8.
        EXPECT_EQ(ReadText(dir / kept.front()), original);
        const std::string written = ReadText(file);
        EXPECT_TRUE(IsValidUtf8(written)) << written;
        // A second store reads the value from disk, so the first one's memory cannot hide a failed
        // write.
        EXPECT_EQ(StoredSettings(file).GetInt(c.key), 7);

        settings.SetInt(c.key, 8);  // later writes lose nothing more: no second copy
        ASSERT_TRUE(settings.Save());
        EXPECT_EQ(KeptCopies(dir.Path()).size(), 1u);
    }
}

TEST(StoredSettingsKeep, AFileReadWholeIsNotCopied) {
    const TempDir dir;
    WriteText(dir / "prefs.xml", R"(<map><int name="Level" value="3" /></map>)");
    StoredSettings settings(dir / "prefs.xml");
    settings.SetInt("Level", 4);
    settings.SetString("New", "text");
    ASSERT_TRUE(settings.Save());
    // Changing a value within its own kind or adding a key loses nothing, so no copy appears
    // beside the file.
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"prefs.xml"});
}

TEST(StoredSettingsKeep, TextThatIsNotUtf8IsNeverStored) {
    const TempDir dir;
    StoredSettings settings(dir / "prefs.xml");
    // The setters return nothing, so a refusal shows only in the missing key. In the key below,
    // the byte C3 must be followed by a continuation byte, and 28 is not one.
    settings.SetString("Name", "\xff\xfe");
    settings.SetInt("\xc3\x28", 1);
    EXPECT_FALSE(settings.HasKey("Name"));
    EXPECT_FALSE(settings.HasKey("\xc3\x28"));
}

TEST(StoredSettingsKeep, TemporaryFilesLeftByAKilledWriteAreRemovedOnOpen) {
    const TempDir dir;
    WriteText(dir / "prefs.xml", R"(<map><int name="Level" value="3" /></map>)");
    // This name has the file's own name, the tmp mark and six characters, so it is removed. The
    // next one has five characters and the last belongs to another file, so both stay.
    WriteText(dir / "prefs.xml.tmp-a1B2c3", "<map><int name=\"Lev");
    WriteText(dir / "prefs.xml.tmp-notes", "not ours: wrong length");
    WriteText(dir / "other.xml.tmp-a1B2c3", "another file's");
    const StoredSettings settings(dir / "prefs.xml");
    EXPECT_EQ(settings.GetInt("Level"), 3);
    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"other.xml.tmp-a1B2c3", "prefs.xml",
                                                               "prefs.xml.tmp-notes"}));
}

// A failing write is told to the save health and cleared by the next one that holds.
TEST(StoredSettingsKeep, FailedWritesAreReportedUntilAWriteHolds) {
    const TempDir dir;
    // A plain file in the folder's place makes the write fail for any user, root included, which
    // permissions alone would not.
    const fs::path blocker = dir / "blocked";
    WriteText(blocker, "a file where the folder should be");
    // Declared before the store so that it is destroyed after it, since the store is given a
    // pointer to it.
    SaveHealth health;
    StoredSettings settings(blocker / "prefs.xml");
    settings.ReportTo(&health);
    settings.SetInt("Level", 9);
    EXPECT_FALSE(settings.Save());
    EXPECT_TRUE(settings.WriteFailing());
    EXPECT_TRUE(health.Failing());
    EXPECT_FALSE(health.FirstError().empty());
    EXPECT_EQ(settings.GetInt("Level"), 9) << "the change is kept in memory";

    // With the blocker gone there is no folder at all, so Save must create it before it can write.
    // The change still waits in memory and needs no second SetInt.
    fs::remove(blocker);
    EXPECT_TRUE(settings.Save());
    EXPECT_FALSE(settings.WriteFailing());
    EXPECT_FALSE(health.Failing());
}

// Read-only (as a user other than root, who may write anyway) and full folders: the save
// fails, says so, and the old file stays whole.
TEST(StoredSettingsKeep, ReadOnlyAndFullFoldersFailTheSaveAndKeepTheOldFile) {
    struct Case {
        const char* name;
        test_support::ChildLimits limits;
        bool readOnly;
    };
    const Case cases[] = {
        {"read-only folder", test_support::ChildLimits::Unprivileged(), true},
        {"full folder", test_support::ChildLimits::MaxFileBytes(64), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path folder = dir / "data";
        fs::create_directories(folder);
        // At 41 bytes the old file fits under the 64-byte limit of the second case, while the 200
        // characters set below cannot.
        const std::string old = R"(<map><int name="Level" value="3" /></map>)";
        WriteText(folder / "prefs.xml", old);
        test_support::OpenForOthers(dir.Path());
        // Read and execute rights stay, so the child can still enter the folder and read the old
        // file but cannot create a file beside it.
        if (c.readOnly) {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        }
        // The checks are folded into the return value, because a failed EXPECT in a child process
        // would not reach this test. The store is still dirty when it goes out of scope, so the
        // checks after this call also cover any write its destructor tries.
        const int status = test_support::RunInChild(c.limits, [&] {
            SaveHealth health;
            StoredSettings settings(folder / "prefs.xml");
            settings.ReportTo(&health);
            settings.SetString("LastLoginTime", std::string(200, '9'));
            const bool saved = settings.Save();
            return !saved && settings.WriteFailing() && health.Failing() &&
                           settings.GetInt("Level") == 3
                       ? 0
                       : 1;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadText(folder / "prefs.xml"), old);
        // No temporary file may be left behind by the write that failed.
        EXPECT_EQ(FileNames(folder), std::vector<std::string>{"prefs.xml"});
    }
}

}  // namespace stored_settings_keep_test
}  // namespace engine
