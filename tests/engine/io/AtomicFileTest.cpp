/*
 * Checks that WriteFileAtomically leaves the new bytes in the target on success and the old state
 * on disk on failure. Each test works in its own TempDir and reads the outcome back from disk. The
 * table of failures takes a snapshot of the folder, writes through a child process and compares a
 * second snapshot. The last test instead lowers a limit of the test process itself, so it has to
 * restore that before its checks.
 */
#include "engine/io/AtomicFile.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "IoTestFiles.h"
#include "support/ChildProcess.h"

namespace engine {
namespace atomic_file_test {

namespace fs = std::filesystem;
using test::FileNames;
using test::ReadText;
using test::TempDir;
using test::WriteText;

TEST(AtomicFile, CreatesMissingFoldersAndLeavesNoTemporaryFile) {
    const TempDir dir;
    const fs::path target = dir / "a/b/prefs.xml";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "first", &error)) << error;
    EXPECT_EQ(ReadText(target), "first");

    ASSERT_TRUE(WriteFileAtomically(target, std::string(200000, 'x'), &error)) << error;
    EXPECT_EQ(ReadText(target), std::string(200000, 'x'));
    // Listing the whole folder catches a leftover under whatever name it was given.
    EXPECT_EQ(FileNames(dir / "a/b"), std::vector<std::string>{"prefs.xml"});
}

TEST(AtomicFile, WritesEmptyContent) {
    const TempDir dir;
    WriteText(dir / "f", "old");
    ASSERT_TRUE(WriteFileAtomically(dir / "f", "", nullptr));
    EXPECT_EQ(ReadText(dir / "f"), "");
}

struct FailureCase {
    const char* name;
    // Prepares the folder and returns the target to write.
    std::function<fs::path(const TempDir&)> setUp;
    bool needsUnprivileged = false;
};

TEST(AtomicFile, FailedWriteKeepsOldContentAndCleansUp) {
    // With the usual limit of 255 bytes for a name, 245 leaves 10 for whatever the temporary name
    // adds.
    const std::string longName(245, 'n');  // fits, but its temporary name does not
    const FailureCase cases[] = {
        {"parent is a file",
         [](const TempDir& dir) {
             WriteText(dir / "blocker", "old");
             return dir / "blocker/prefs.xml";
         }},
        {"target is a folder",
         [](const TempDir& dir) {
             fs::create_directories(dir / "prefs.xml/inner");
             WriteText(dir / "prefs.xml/inner/keep", "old");
             return dir / "prefs.xml";
         }},
        {"temporary name too long",
         [&longName](const TempDir& dir) {
             WriteText(dir / longName, "old");
             return dir / longName;
         }},
        {"no file name", [](const TempDir& dir) { return dir.Path() / ""; }},
        {"read-only folder",
         [](const TempDir& dir) {
             fs::create_directories(dir / "ro");
             WriteText(dir / "ro/prefs.xml", "old");
             // Replaces the mode with 0505: the other user can enter and list the folder, but no
             // one has the write bit that creating or renaming a file in it needs.
             fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
             return dir / "ro/prefs.xml";
         },
         true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path target = c.setUp(dir);
        std::vector<std::string> before;
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
            // A folder is recorded as "path=/" and a file as "path=content", so a lost, added or
            // changed entry makes the lists differ.
            before.push_back(entry.path().string() + "=" +
                             (entry.is_regular_file() ? ReadText(entry.path()) : "/"));
        }

        // Root writes into read-only folders, so that case runs as another user.
        test_support::OpenForOthers(dir.Path());
        const int failedAsExpected = test_support::RunInChild(
            test_support::ChildLimits::Unprivileged(c.needsUnprivileged), [&] {
                // Both conditions are folded into one int, 0 for a refused write that also gave a
                // reason, as the string stays in the child.
                std::string error;
                return !WriteFileAtomically(target, "new", &error) && !error.empty() ? 0 : 1;
            });
        EXPECT_EQ(failedAsExpected, 0);

        std::vector<std::string> after;
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
            after.push_back(entry.path().string() + "=" +
                            (entry.is_regular_file() ? ReadText(entry.path()) : "/"));
        }
        EXPECT_EQ(after, before);
    }
}

// A write that fails halfway (here: the file size limit) must not touch the old file.
TEST(AtomicFile, WriteFailingMidwayKeepsOldFile) {
    const TempDir dir;
    const fs::path target = dir / "prefs.xml";
    WriteText(target, "old content");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
    // the write call fails with EFBIG instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering the soft limit and keeping the hard one lets an ordinary process raise it again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // 100000 bytes against a limit of 4096: the failure comes after part of the data could be
    // written.
    const bool written = WriteFileAtomically(target, std::string(100000, 'x'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler are back in place before the checks, so neither these nor later tests run
    // under them.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("could not write"), std::string::npos) << error;
    EXPECT_EQ(ReadText(target), "old content");
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"prefs.xml"});
}

}  // namespace atomic_file_test
}  // namespace engine
