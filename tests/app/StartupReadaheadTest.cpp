/*
 * Checks how the list of files that come into use during a start is built, stored and read back.
 * Two tests hand text straight to MappedFilesIn and ParseStartupList; the other two run
 * StartupReadahead against a temporary folder, where FileInUse keeps files open or mapped in this
 * process. Order matters there: what is in use before a StartupReadahead is constructed stays out
 * of its list, so files meant to be listed are created after it and must still be alive when
 * Record is called.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/sdl/StartupReadahead.h"
#include "support/TempDir.h"

namespace app {
namespace startup_readahead_test {

using Files = std::vector<std::string>;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that is destroyed at the end of the statement, so the text is flushed
// and the file closed before this returns.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A file of `bytes` bytes, open (and mapped when asked) for as long as this lives.
class FileInUse {
public:
    FileInUse(const std::filesystem::path& file, std::size_t bytes, bool mapped)
        : file_(file), bytes_(bytes) {
        WriteText(file, std::string(bytes, 'x'));
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (mapped) {
            // A mapping outlives its descriptor, so after the close the file is in use through the
            // mapping alone, as a loaded library is.
            map_ = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd_, 0);
            ::close(fd_);
            // Keeps the destructor from closing the number again, which may belong to another file
            // by then.
            fd_ = -1;
        }
    }
    ~FileInUse() {
        if (map_ != MAP_FAILED) {
            ::munmap(map_, bytes_);
        }
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;

    std::string path() const { return file_.string(); }

private:
    std::filesystem::path file_;
    std::size_t bytes_;
    int fd_ = -1;
    // mmap reports failure with MAP_FAILED, not null, so that value also stands for "nothing to
    // unmap".
    void* map_ = MAP_FAILED;
};

TEST(StartupReadaheadTest, MappedFilesAreTheFilesOnDiskOnceEachNewestMappingFirst) {
    // Rows run from low to high addresses and the result runs the other way. The two rows each of
    // squadrun and libLLVM.so give one entry, the name with a space stays whole, and the shared
    // mapping of the shader index counts. The last row stops before its path and adds nothing.
    const std::string maps =
        "55f000-55f100 r--p 00000000 fe:00 11 /opt/game/squadrun\n"
        "55f100-55f900 r-xp 00001000 fe:00 11 /opt/game/squadrun\n"
        "560000-561000 rw-p 00000000 00:00 0          [heap]\n"
        "7f1000-7f2000 r--p 00000000 fe:00 21         /usr/lib/libLLVM.so\n"
        "7f2000-7f3000 r-xp 00001000 fe:00 21         /usr/lib/libLLVM.so\n"
        "7f3000-7f4000 rw-p 00000000 00:00 0 \n"
        "7f4000-7f5000 r--p 00000000 fe:00 22         /usr/lib/dri/swrast dri.so\n"
        "7f5000-7f6000 rw-s 00000000 00:05 23         /dev/dri/renderD128\n"
        "7f6000-7f7000 rw-s 00000000 00:01 24         /memfd:pulseaudio\n"
        "7f7000-7f8000 r--p 00000000 fe:00 25         /tmp/gone.so (deleted)\n"
        "7f8000-7f9000 r--s 00000000 fe:00 26         /home/p/.cache/shaders/index\n"
        "7ffd00-7ffd01 r-xp 00000000 00:00 0          [vdso]\n"
        "7ffe00-7ffe01 r--p";
    EXPECT_EQ(MappedFilesIn(maps),
              (Files{"/home/p/.cache/shaders/index", "/usr/lib/dri/swrast dri.so",
                     "/usr/lib/libLLVM.so", "/opt/game/squadrun"}));
    EXPECT_EQ(MappedFilesIn(""), Files{});
}

TEST(StartupReadaheadTest, AListKeepsOnlyAbsolutePathsOfAPossibleLengthUpToItsCap) {
    // With its slash this is exactly PATH_MAX characters and is kept; the case below with one more
    // "a" is dropped, and the line after it is still read.
    const std::string longest = "/" + std::string(PATH_MAX - 1, 'a');
    struct Case {
        std::string text;
        Files files;
    };
    const Case cases[] = {
        {"/usr/lib/a.so\n/usr/lib/b.so\n", {"/usr/lib/a.so", "/usr/lib/b.so"}},
        {"/usr/lib/a.so", {"/usr/lib/a.so"}},
        {"\n\nrelative/c.so\n../d.so\n /e.so\n/f.so\n", {"/f.so"}},
        {longest + "\n" + longest + "a\n/g.so\n", {longest, "/g.so"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseStartupList(c.text), c.files) << c.text.substr(0, 40);
    }
    std::string many;
    for (std::size_t i = 0; i < StartupReadahead::kMaxStartupFiles + 10; ++i) {
        many += "/lib/" + std::to_string(i) + ".so\n";
    }
    const Files capped = ParseStartupList(many);
    ASSERT_EQ(capped.size(), StartupReadahead::kMaxStartupFiles);
    // Names are numbered from 0, so the last one kept is the size minus 1: the cap cuts the end of
    // the list, not its beginning.
    EXPECT_EQ(capped.back(), "/lib/" + std::to_string(capped.size() - 1) + ".so");
}

TEST(StartupReadaheadTest, TheListHoldsWhatCameIntoUseSinceTheStartLargestFirst) {
    const test_support::TempDir dir;
    const std::filesystem::path list = dir.path() / "data" / "startup-files";
    // Still mapped when Record runs, so only its being there before the start can keep it out of
    // the list.
    const FileInUse before(dir.path() / "before.so", 4096, true);
    {
        StartupReadahead start(list);
        const FileInUse small(dir.path() / "small.so", 100, true);
        // Not mapped, so it can be found only through its open descriptor.
        const FileInUse font(dir.path() / "font.ttc", 20000, false);
        const FileInUse large(dir.path() / "large.so", 50000, true);
        start.Record();
        // Sizes 50000, 20000 and 100 give the order, which differs from the order of creation. The
        // "data" folder is not made by the test, so Record has to create it.
        EXPECT_EQ(ParseStartupList(ReadText(list)),
                  (Files{large.path(), font.path(), small.path()}))
            << "neither what was in use before nor anything outside the files";
    }
    // The next start reads that list; finding the same files in use it leaves the file alone.
    struct stat written {};
    ASSERT_EQ(::stat(list.c_str(), &written), 0);
    StartupReadahead next(list);
    const FileInUse small(dir.path() / "small.so", 100, true);
    const FileInUse font(dir.path() / "font.ttc", 20000, false);
    const FileInUse large(dir.path() / "large.so", 50000, true);
    next.Record();
    struct stat kept {};
    ASSERT_EQ(::stat(list.c_str(), &kept), 0);
    // The inode shows whether the file at this path was replaced by a new one.
    EXPECT_EQ(kept.st_ino, written.st_ino) << "the unchanged list was written again";
}

TEST(StartupReadaheadTest, ABadListIsReadAheadAsFarAsItGoesAndNeverHoldsTheStart) {
    const test_support::TempDir dir;
    const std::filesystem::path pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path real = dir.path() / "real.so";
    WriteText(real, "library");
    const std::filesystem::path list = dir.path() / "startup-files";
    // The usable file comes last, so the pipe, the folder, the missing file and the relative line
    // all have to be passed first.
    WriteText(list, pipe.string() + "\n" + dir.path().string() + "\n" +
                        (dir.path() / "missing.so").string() + "\nnot/absolute\n" + real.string() +
                        "\n");
    {
        // Waited for at the end of the scope: a pipe opened to be read would hold it forever.
        const StartupReadahead start(list);
    }
    // A list in a folder that is a file cannot be written: the start goes on without one.
    const std::filesystem::path blocked = real / "startup-files";
    StartupReadahead start(blocked);
    // Gives Record something new to list, so that it has a reason to write.
    const FileInUse later(dir.path() / "later.so", 100, true);
    start.Record();
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

}  // namespace startup_readahead_test
}  // namespace app
