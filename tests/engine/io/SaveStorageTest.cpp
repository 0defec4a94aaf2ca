/*
 * Checks the file handling beneath saving: moving a damaged file aside under a time-stamped name,
 * reading a stored file with a size limit, and holding back writes while a damaged file is still
 * in place. Each test works in its own temporary folder, and a fixed time makes the aside names
 * predictable.
 */
#include "engine/io/SaveStorage.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "IoTestFiles.h"

namespace engine {
namespace save_storage_test {

namespace fs = std::filesystem;
using test::FileNames;
using test::ReadText;
using test::TempDir;
using test::WriteText;

// 2024-03-05 21:14:09 UTC
const auto kNow = std::chrono::system_clock::from_time_t(1709673249);

TEST(MoveFileAside, NamesTheCopyAfterTheUtcTimeAndNeverReplacesOne) {
    const TempDir dir;
    const fs::path file = dir / "prefs.xml";
    // The plain name and suffix -1 are both taken, so the move has to go on to -2.
    WriteText(dir / "prefs.xml.corrupt-20240305T211409Z", "older");
    WriteText(dir / "prefs.xml.corrupt-20240305T211409Z-1", "older 1");

    WriteText(file, "broken");
    std::string error;
    const std::optional<fs::path> aside = MoveFileAside(file, kNow, &error);
    ASSERT_TRUE(aside.has_value()) << error;
    EXPECT_EQ(*aside, dir / "prefs.xml.corrupt-20240305T211409Z-2");
    EXPECT_EQ(ReadText(*aside), "broken");
    EXPECT_EQ(ReadText(dir / "prefs.xml.corrupt-20240305T211409Z"), "older");
    EXPECT_EQ(ReadText(dir / "prefs.xml.corrupt-20240305T211409Z-1"), "older 1");
    EXPECT_FALSE(fs::exists(file));
}

TEST(MoveFileAside, ReportsAFailedMove) {
    const TempDir dir;
    std::string error;
    EXPECT_FALSE(MoveFileAside(dir / "missing", kNow, &error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(ReadStoredFile, TellsMissingReadAndUnusableApart) {
    const TempDir dir;
    EXPECT_EQ(ReadStoredFile(dir / "missing").status, StoredFileRead::Status::Missing);

    WriteText(dir / "small", "content");
    const StoredFileRead read = ReadStoredFile(dir / "small");
    EXPECT_EQ(read.status, StoredFileRead::Status::Read);
    EXPECT_EQ(read.bytes, "content");

    // "content" is 7 bytes, so a limit of 6 refuses it and a limit of 7 still lets it through.
    EXPECT_EQ(ReadStoredFile(dir / "small", 6).status, StoredFileRead::Status::Unusable);
    EXPECT_EQ(ReadStoredFile(dir / "small", 7).status, StoredFileRead::Status::Read);
    EXPECT_EQ(ReadStoredFile(dir.Path()).status, StoredFileRead::Status::Unusable);

    // Opening a FIFO for reading normally waits for a writer, and here none ever comes.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const StoredFileRead fifo = ReadStoredFile(dir / "fifo");  // must not block
    EXPECT_EQ(fifo.status, StoredFileRead::Status::Unusable);
    EXPECT_FALSE(fifo.error.empty());
}

TEST(SaveFileGuard, BlocksWritingUntilTheFileIsMoved) {
    const TempDir dir;
    fs::create_directories(dir / "ro");
    // 240 characters fit the usual limit of 255 bytes per name, but ".corrupt-" and the
    // 16-character time bring it to 265, so the move fails.
    const fs::path file = dir / "ro" / std::string(240, 'x');  // too long for an aside name
    WriteText(file, "keep me");
    SaveFileGuard guard;
    guard.SetAside(file, "test");
    EXPECT_FALSE(guard.MovedAsideTo().has_value());
    // As the move failed, writing stays blocked and the original must be untouched.
    EXPECT_FALSE(guard.ReadyToWrite());
    EXPECT_EQ(ReadText(file), "keep me");

    fs::remove(file);  // nothing left to protect
    EXPECT_TRUE(guard.ReadyToWrite());
}

}  // namespace save_storage_test
}  // namespace engine
