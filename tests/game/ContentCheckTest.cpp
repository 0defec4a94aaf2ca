/*
 * Checks the content checker itself: the shipped content must load without errors, and content
 * broken on purpose must be reported with a message that names the fault. Breaking happens in
 * temporary copies, so the source tree is never touched. Single broken files get one copy each,
 * while the broken level layouts share one copy and one run of the checker, whose errors are then
 * sorted by layout name.
 */
#include <fstream>
#include <string>
#include <vector>
#include "engine/core/SourceTree.h"

#include <gtest/gtest.h>

#include "game/ContentCheck.h"
#include "game/ContentCheckLevels.h"
#include "support/TempDir.h"

namespace game {
namespace content_check_test {

const std::filesystem::path kContent = engine::SourceTree() / "content";

// A copy of the shipped content in a temporary folder, to break on purpose.
class ContentCopy {
public:
    ContentCopy() {
        // Copies the contents of the folder, so relative paths are the same as under `content`.
        std::filesystem::copy(kContent, dir_.path(), std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path& root() const { return dir_.path(); }
    // Replaces the file or creates it, but its folder must already exist, as a stream does not
    // make folders. The temporary stream closes at the end of the statement, so the text is on
    // disk before the checker reads it.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir_.path() / relative, std::ios::trunc) << text;
    }

private:
    test_support::TempDir dir_;
};

// Puts one error on each line, both for searching and for failure messages.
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
    // Path relative to the content root; it may replace a shipped file or add a new one.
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
    // Looks for a piece of the text anywhere, because one broken file may cause several errors.
    EXPECT_NE(errors.find(b.expected), std::string::npos) << errors;
}

// The cases cover an unknown component type, malformed JSON, a sound path without a file, an
// unknown template, and a wrong top-level type. In the last one "Hull" is tagged Obstacle but
// names no layer, so it ends up on layer 0 and the mismatch is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentCheckBreakageTest,
    testing::Values(
        Breakage{"resources/UIPrefabs/Coin.json",
                 R"({"name": "Coin", "components": [{"type": "NoSuchThing"}]})", "NoSuchThing"},
        Breakage{"ui/WinPanel.json", "{ not json", "WinPanel"},
        Breakage{"resources/SoundPath.json", R"([{"Id": 4, "path": "Sounds/Missing"}])",
                 "Sounds/Missing"},
        Breakage{"scenes/Lobby.json", R"({"objects": [{"template": "Nope"}]})", "Lobby"},
        Breakage{"layers.json", "[]", "layers.json"},
        Breakage{
            "resources/Enemy/Stray.json",
            R"({"name": "Stray", "tag": "Enemy", "children": [{"name": "Hull", "tag": "Obstacle",
                     "components": [{"type": "BoxCollider", "isTrigger": true}]}]})",
            "\"Hull\" is tagged Obstacle but lies on layer 0 (\"Default\")"}));

TEST(ContentCheckTest, ALevelOfTheTableWithoutItsOwnLayoutIsReported) {
    const ContentCopy copy;
    // Only the layout file goes; the level table still lists level 27.
    std::filesystem::remove(copy.root() / "levels" / "LevelRoad27.json");
    const std::string errors = Joined(CheckContent(copy.root()));
    EXPECT_NE(errors.find("level 27: no layout \"LevelRoad/LevelRoad27\""), std::string::npos)
        << errors;
    // The neighbouring level must stay unreported, so the error is tied to the missing file alone.
    EXPECT_EQ(errors.find("level 26"), std::string::npos) << errors;
}

// Layouts under tests/game/fixtures/levels, each broken in one way, checked once beside the
// shipped content.
class LevelLayoutCheckTest : public testing::Test {
protected:
    // Runs once for the whole suite, so the content is copied and checked a single time rather
    // than once per test.
    static void SetUpTestSuite() {
        const ContentCopy copy;
        const std::filesystem::path fixtures = engine::SourceTree() / "tests/game/fixtures/levels";
        for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
            // Without options copy_file throws if the target exists, so a fixture must not share
            // its name with a shipped layout.
            std::filesystem::copy_file(entry.path(),
                                       copy.root() / "levels" / entry.path().filename());
        }
        // Only the error strings outlive this function; the copy goes out of scope here.
        // TearDownTestSuite frees the list.
        errors_ = new std::vector<std::string>(CheckContent(copy.root()));
    }
    static void TearDownTestSuite() {
        delete errors_;
        errors_ = nullptr;
    }

    // Everything reported about one fixture layout, one error a line.
    static std::string ErrorsOf(const std::string& layout) {
        std::string text;
        for (const std::string& error : *errors_) {
            const std::string path = "LevelRoad/" + layout;
            // The character after the path ends the name: with ":" or a quote required, asking for
            // LevelRoad2 does not pick up errors about LevelRoad27.
            if (error.find(path + ":") != std::string::npos ||
                error.find(path + "\"") != std::string::npos) {
                text += error + "\n";
            }
        }
        return text;
    }

    static std::vector<std::string>* errors_;
};

std::vector<std::string>* LevelLayoutCheckTest::errors_ = nullptr;

TEST_F(LevelLayoutCheckTest, SoundLayoutWithPairsWallWeaponAndBothEndingsPasses) {
    // An empty result means that no error mentions the layout in either form.
    EXPECT_EQ(ErrorsOf("LevelRoadFixtureSound"), "");
}

TEST_F(LevelLayoutCheckTest, EachBrokenLayoutIsReportedForItsFault) {
    struct Fault {
        const char* layout;
        const char* expected;  // a piece of the reported error
    };
    // Each layout is named after its single fault and paired with the message for it. The ranges
    // show in the texts: weapon ids are 1..6, and the operand of a division gate is at least 1.
    const Fault faults[] = {
        {"LevelRoadNoBossGroup", "no child \"BossGroup\""},
        {"LevelRoadNoObsGroup", "no child \"ObsGroup\""},
        {"LevelRoadNoBossMid", "BossGroup has no child \"BossMid\""},
        {"LevelRoadTwoBossTime", "2 volumes tagged \"BossTime\", expected exactly one"},
        {"LevelRoadBossTimeOutside", "\"Early\" tagged \"BossTime\" lies outside BossGroup"},
        {"LevelRoadNoObsTime", "0 volumes tagged \"ObsTime\", expected exactly one"},
        {"LevelRoadObsTimeSolid",
         "\"ObsGroup/ObsTime\" tagged \"ObsTime\" has no enabled trigger collider"},
        {"LevelRoadNoMoneyWall", "ObsGroup holds no money wall"},
        {"LevelRoadNoRows", "ObsGroup holds no obstacle rows"},
        {"LevelRoadRowsWithoutLanes", "obstacle rows \"ObsGroup/RoadChallenge\" have no lanes"},
        {"LevelRoadOneWayGate", "\"G1L\" links to \"G1R\", which links to nothing"},
        {"LevelRoadGateToCoin", "\"G1L\" links to \"C1\", which is no gate, wall or weapon pickup"},
        {"LevelRoadWallToWall", "\"W1\" links to \"W2\", which is not a gate"},
        {"LevelRoadWeaponUnnamed",
         "weapon pickup \"weapon05\" must be named with its weapon id 1..6"},
        {"LevelRoadWeaponWithoutTool", "weapon pickup \"2\" has no WeaponTool"},
        {"LevelRoadWallPickupUntagged", "weapon pickup \"W1/0\" is not tagged \"Weapon\""},
        {"LevelRoadWallWeapon7", "wall \"W1\" holds weapon 7, expected 1..6"},
        {"LevelRoadUnknownTag", "\"M1\" has the unknown tag \"Monster\""},
        {"LevelRoadGateDividesByZero", "gate \"G1\" shows ÷0; the operand must be at least 1"},
        {"LevelRoadGateUnknownSign", "gate \"G1\" has the unknown operation \"%\""},
        {"LevelRoadGateWithoutLabel", "gate \"G1\" has no panel (doorcolor) or label (textNum)"},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run shows every layout that is
    // reported wrongly.
    for (const Fault& fault : faults) {
        const std::string errors = ErrorsOf(fault.layout);
        EXPECT_NE(errors.find(fault.expected), std::string::npos)
            << fault.layout << " should report: " << fault.expected << "\ngot:\n"
            << errors;
    }
}

TEST(LevelLayoutKindTest, EveryLevelLayoutButTheEndlessRoadNeedsBothEndings) {
    EXPECT_TRUE(IsLevelLayout("LevelRoad/LevelRoad1"));
    EXPECT_TRUE(IsLevelLayout("LevelRoad/LevelRoadNormal"));
    // The endless road shares the folder and name prefix of the levels, so the prefix alone cannot
    // decide.
    EXPECT_FALSE(IsLevelLayout("LevelRoad/LevelRoadInfinity"));
    EXPECT_FALSE(IsLevelLayout("Track/BossArena"));
}

}  // namespace content_check_test
}  // namespace game
