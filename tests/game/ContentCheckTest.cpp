#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/ContentCheck.h"
#include "support/TempDir.h"

namespace game {
namespace {

const std::filesystem::path kContent = std::filesystem::path(SQUAD_SOURCE_DIR) / "content";

// A copy of the shipped content in a temporary folder, to break on purpose.
class ContentCopy {
public:
    ContentCopy() {
        std::filesystem::copy(kContent, dir_.path(), std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& root() const { return dir_.path(); }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir_.path() / relative, std::ios::trunc) << text;
    }

private:
    test_support::TempDir dir_;
};

std::string Joined(const std::vector<std::string>& errors) {
    std::string text;
    for (const std::string& error : errors) {
        text += error + "\n";
    }
    return text;
}

TEST(ContentCheckTest, ShippedContentLoadsCleanly) {
    const auto errors = CheckContent(kContent);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

struct Breakage {
    const char* file;
    const char* text;
    const char* expected;  // a piece of the reported error
};

class ContentCheckBreakageTest : public testing::TestWithParam<Breakage> {};

TEST_P(ContentCheckBreakageTest, ReportsWhatDoesNotLoad) {
    const Breakage b = GetParam();
    ContentCopy copy;
    copy.Write(b.file, b.text);
    const std::string errors = Joined(CheckContent(copy.root()));
    EXPECT_NE(errors.find(b.expected), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentCheckBreakageTest,
    testing::Values(
        Breakage{"resources/UIPrefabs/Coin.json",
                 R"({"name": "Coin", "components": [{"type": "NoSuchThing"}]})", "NoSuchThing"},
        Breakage{"ui/WinPanel.json", "{ not json", "WinPanel"},
        Breakage{"resources/SoundPath.json", R"([{"Id": 4, "path": "Sounds/Missing"}])",
                 "Sounds/Missing"},
        Breakage{"scenes/Lobby.json", R"({"objects": [{"template": "Nope"}]})", "Lobby"},
        Breakage{"layers.json", "[]", "layers.json"}));

}  // namespace
}  // namespace game
