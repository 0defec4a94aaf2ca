/*
 * Loads the game's configuration tables and checks both the shipped content and the way faults in
 * it are reported. The content tests load the real folder and follow links between tables, from
 * level to section to enemy. The fault tests copy that folder to a temporary place, damage the
 * copy through a JSON edit, and expect loading to fail with one message that names the place. Each
 * fault is an entry in one parameter list, so a new validation rule is covered by adding an entry
 * there.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "engine/core/SourceTree.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/core/LogCapture.h"
#include "game/data/Tables.h"

namespace game {
namespace table_load_test {

namespace fs = std::filesystem;
using nlohmann::json;

// Found through the source tree, so the tests don't depend on the working directory.
const fs::path kContentTables = engine::SourceTree() / "content" / "tables";

TEST(ContentTablesTest, ShippedTablesLoad) {
    Tables tables;
    std::string error;
    // Asserts instead of expecting, because the lookups below dereference results that exist only
    // after a successful load.
    ASSERT_TRUE(LoadAndValidateTables(kContentTables, tables, &error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_GE(tables.lv_tableObj.TrackLevelItems().size(), 30u);
    EXPECT_EQ(tables.skin_tableObj.SkinItems().size(), 8u);
    EXPECT_FALSE(tables.eventData_tableObj.GetAllDailyEvent().empty());
    EXPECT_EQ(tables.tuturialData.GetTheTuById(1)->tutorialType, TutorialType::Play);
    EXPECT_NE(tables.dash_tableObj.GetValue(1), nullptr);
}

// The road asks for levels 1 to 21 and the endless row 999 in infinity mode; every level ends
// in a boss section; bosses and crowds grow with the level.
TEST(ContentTablesTest, LevelsEndInBossesThatGrowStronger) {
    Tables tables;
    ASSERT_TRUE(LoadAndValidateTables(kContentTables, tables, nullptr));
    constexpr int kBossAttack = 2;
    int previousBossHp = 0;
    double previousCrowd = 0;
    // The ids rise and end with 999, so the endless row is compared with level 40 and must be at
    // least as hard.
    for (const int id : {1, 2, 5, 10, 15, 21, 25, 30, 35, 40, 999}) {
        const ExcelData::TrackLevel* level = tables.lv_tableObj.GetTrackLevel(id);
        ASSERT_NE(level, nullptr) << id;
        const auto sections = level->LevelSection();
        // The last section is the boss section, and the first enemy type listed in it is taken as
        // the boss.
        const auto* last = tables.lvSub_tableObj.GetLevelSection(sections.back());
        const auto* boss = tables.monster_tableObj.GetEnemy(last->EnemyTypes()[0]);
        EXPECT_EQ(boss->AttackType(), kBossAttack) << "level " << id;
        // Equal health is allowed between neighbouring levels; only a drop fails.
        EXPECT_GE(boss->HP(), previousBossHp) << "level " << id;
        previousBossHp = boss->HP();

        double crowd = 0;
        // Stops one short of the end to leave out the boss section, whose enemy count would
        // distort the average crowd.
        for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
            const auto* section = tables.lvSub_tableObj.GetLevelSection(sections[i]);
            EXPECT_NE(tables.monster_tableObj.GetEnemy(section->EnemyTypes()[0])->AttackType(),
                      kBossAttack)
                << "level " << id << " has a boss before its last section";
            crowd += section->MaxEnemyNum();
        }
        // Averages the largest crowd per ordinary section, so levels with different numbers of
        // sections can be compared. A level needs at least two sections: with one, this is 0 / 0,
        // and the NaN fails the comparison below.
        crowd /= static_cast<double>(sections.size() - 1);
        EXPECT_GE(crowd, previousCrowd) << "level " << id;
        previousCrowd = crowd;
    }
}

// Each case copies the shipped tables, breaks one file, and expects one message naming the
// file, the row and the column.
struct BrokenTableCase {
    using Edit = std::function<void(json&)>;
    // Becomes part of the test name and of the temporary folder's name, so it must be unique and
    // made of letters and digits.
    const char* name;
    const char* file;  // the one the message must name
    // Changes the parsed document in place; the fixture writes the result back to the copied file.
    Edit breakIt;
    // Pieces of text that must each appear in the message, usually the row, the column and the
    // reason. Their order isn't checked.
    std::vector<std::string> mentions;
    // When this is null, breakOther is not called, so cases with a single damaged file can leave
    // both out.
    const char* otherFile = nullptr;  // edited too, when the fault spans two tables
    Edit breakOther = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenTableCase. It prints the case name where the default would dump the object's bytes.
void PrintTo(const BrokenTableCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives each case a private, writable copy of the shipped tables. SetUp makes the copy, Break
// damages it, and TearDown removes it, so the files in the source tree are only read.
class BrokenTableTest : public testing::TestWithParam<BrokenTableCase> {
protected:
    void SetUp() override {
        // The case name and process id keep test processes running side by side out of each
        // other's folders.
        dir_ = fs::path(testing::TempDir()) /
               ("tables_" + std::string(GetParam().name) + "_" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(kContentTables)) {
            if (entry.path().extension() == ".json") {
                fs::copy_file(entry.path(), dir_ / entry.path().filename());
            }
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Edit(const char* file, const BrokenTableCase::Edit& edit) const {
        const fs::path path = dir_ / file;
        // The input stream is a temporary and is closed at the end of this statement, before the
        // same file is opened again for writing.
        json doc = json::parse(std::ifstream(path));
        edit(doc);
        // Truncation matters when the edited text is shorter than the old one, as leftover
        // characters would make the file invalid JSON and hide the intended fault.
        std::ofstream(path, std::ios::trunc) << doc.dump(2);
    }
    void Break(const BrokenTableCase& c) const {
        Edit(c.file, c.breakIt);
        // Needed where one edit alone doesn't cause the wanted fault, as when a lower MaxLevel in
        // one table must be shown not to excuse a missing row in another.
        if (c.otherFile) {
            Edit(c.otherFile, c.breakOther);
        }
    }

    fs::path dir_;
};

TEST_P(BrokenTableTest, StopsWithOneMessageNamingThePlace) {
    const BrokenTableCase& c = GetParam();
    Break(c);
    Tables tables;
    std::string error;
    // Created after the damage is done and just before loading, so the single line counted below
    // comes from the load.
    const test::LogCapture capture;
    EXPECT_FALSE(LoadAndValidateTables(dir_, tables, &error));
    // The full path is expected, so the message must point at the folder actually loaded and not
    // merely at a file name.
    EXPECT_NE(error.find((dir_ / c.file).string()), std::string::npos) << error;
    for (const std::string& mention : c.mentions) {
        EXPECT_NE(error.find(mention), std::string::npos)
            << "message lacks \"" << mention << "\": " << error;
    }
    ASSERT_EQ(capture.lines().size(), 1u);
    // The log line is the returned error behind a fixed prefix, so the caller and the log give the
    // same text.
    EXPECT_EQ(capture.lines()[0], "error: configuration tables: " + error);
    // The tables passed in must not be left partly filled by a load that stopped midway.
    EXPECT_TRUE(tables.lv_tableObj.TrackLevelItems().empty());  // untouched on failure
}

json& Rows(json& doc, const char* sheet) {
    // at() throws for a sheet that doesn't exist, where operator[] would quietly add a null one.
    // The returned reference points into doc, so edits made through it change the document.
    return doc.at(sheet);
}

// Rows in the messages are counted from 0, while Ids are the values in the data. In Unsorted,
// swapping rows 2 and 3 puts Id 4 before Id 3, so the fault is reported at row 3. In
// MissingShieldLevel, erase(2) removes the row with Id 3, but the message names the Arm row whose
// MaxLevel requires it. The expected texts therefore depend on the shipped rows and their order,
// and must be adjusted when those change. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenTableTest,
    testing::Values(
        BrokenTableCase{
            "Unsorted",
            "Level.json",
            [](json& d) { std::swap(Rows(d, "TrackLevel")[2], Rows(d, "TrackLevel")[3]); },
            {"TrackLevel row 3 (Id 3)", "column 'Id'", "ascend", "row 2 has Id 4"}},
        BrokenTableCase{"Duplicate",
                        "Monster.json",
                        [](json& d) { Rows(d, "Enemy")[4]["Id"] = 4; },
                        {"Enemy row 4 (Id 4)", "column 'Id'", "repeats the Id of row 3"}},
        BrokenTableCase{"MissingColumn",
                        "Section.json",
                        [](json& d) { Rows(d, "LevelSection")[2].erase("MaxCoinNum"); },
                        {"LevelSection row 2 (Id 3)", "column 'MaxCoinNum'", "missing"}},
        BrokenTableCase{"TextForInteger",
                        "SkinData.json",
                        [](json& d) { Rows(d, "Skin")[5]["Attack"] = "6"; },
                        {"Skin row 5 (Id 6)", "column 'Attack'", "expected an integer"}},
        BrokenTableCase{"FractionForInteger",
                        "WeaponData.json",
                        [](json& d) { Rows(d, "DashTitan")[0]["atk"] = 20.5; },
                        {"DashTitan row 0 (Id 1)", "column 'atk'", "expected an integer"}},
        BrokenTableCase{"IntegerOutOfRange",
                        "Monster.json",
                        [](json& d) { Rows(d, "Enemy")[0]["HP"] = 4294967296LL; },
                        {"Enemy row 0 (Id 1)", "column 'HP'", "out of range"}},
        BrokenTableCase{"TextInIdList",
                        "Level.json",
                        [](json& d) { Rows(d, "TrackLevel")[0]["LevelSection"][1] = "x"; },
                        {"TrackLevel row 0 (Id 1)", "column 'LevelSection'", "element 1"}},
        BrokenTableCase{"RowNotAnObject",
                        "Weapon.json",
                        [](json& d) { Rows(d, "Arm")[1] = 2; },
                        {"Arm row 1 (no Id)", "expected an object"}},
        BrokenTableCase{"DanglingSection",
                        "Level.json",
                        [](json& d) { Rows(d, "TrackLevel")[9]["LevelSection"].push_back(777); },
                        {"TrackLevel row 9 (Id 10)", "column 'LevelSection'",
                         "LevelSection id 777 does not exist"}},
        BrokenTableCase{
            "DanglingEnemy",
            "Section.json",
            [](json& d) { Rows(d, "LevelSection")[0]["EnemyTypes"][0] = 999; },
            {"LevelSection row 0 (Id 1)", "column 'EnemyTypes'", "Enemy id 999 does not exist"}},
        BrokenTableCase{
            "DanglingTrialSkin",
            "Level.json",
            [](json& d) { Rows(d, "TrackLevel")[4]["SkinExperience"] = 9; },
            {"TrackLevel row 4 (Id 5)", "column 'SkinExperience'", "Skin id 9 does not exist"}},
        BrokenTableCase{
            "MissingShieldLevel",
            "WeaponData.json",
            [](json& d) { Rows(d, "Shield").erase(2); },
            {"Arm row 3 (Id 4)", "column 'MaxLevel'", "sheet Shield", "no row with Id 3"}},
        BrokenTableCase{
            "TitanLevelBeyondItsRows",
            "Weapon.json",
            [](json& d) { Rows(d, "Arm")[5]["MaxLevel"] = 6; },
            {"Arm row 5 (Id 6)", "column 'MaxLevel'", "sheet DashTitan", "no row with Id 6"}},
        // The shield skill goes to level 5 whatever its weapon row says.
        BrokenTableCase{"ShieldBelowItsFixedTop",
                        "Weapon.json",
                        [](json& d) { Rows(d, "Arm")[3]["MaxLevel"] = 3; },
                        {"Arm row 3 (Id 4)", "up to level 5", "no row with Id 5"},
                        "WeaponData.json",
                        [](json& d) { Rows(d, "Shield").erase(4); }},
        BrokenTableCase{"MissingSkill",
                        "Weapon.json",
                        [](json& d) { Rows(d, "Arm").erase(6); },
                        {"Arm", "column 'Id'", "no row with Id 7"}},
        BrokenTableCase{"MissingSkin",
                        "SkinData.json",
                        [](json& d) { Rows(d, "Skin").erase(7); },
                        {"Skin", "column 'Id'", "no row with Id 8"}},
        BrokenTableCase{"TwoBulletStages",
                        "SkinData.json",
                        [](json& d) { Rows(d, "Skin")[2]["WpBullet"] = "a|b"; },
                        {"Skin row 2 (Id 3)", "column 'WpBullet'", "3 entries"}},
        BrokenTableCase{"UnknownAttack",
                        "SkinData.json",
                        [](json& d) { Rows(d, "Skin")[0]["Anim"] = "throw|jump|shoot"; },
                        {"Skin row 0 (Id 1)", "column 'Anim'", "\"jump\""}},
        BrokenTableCase{"MinAboveMax",
                        "Section.json",
                        [](json& d) { Rows(d, "LevelSection")[1]["MinEnemyNum"] = 50; },
                        {"LevelSection row 1 (Id 2)", "column 'MinEnemyNum'", "exceeds"}},
        BrokenTableCase{"ProbabilityAboveOne",
                        "Monster.json",
                        [](json& d) { Rows(d, "Enemy")[2]["BoxProbability"] = 1.5; },
                        {"Enemy row 2 (Id 3)", "column 'BoxProbability'"}},
        BrokenTableCase{"SheetContainerDuplicate",
                        "ExplosiveBullet_AutoCreator.json",
                        [](json& d) { Rows(d, "dataArray")[2]["Id"] = 1; },
                        {"dataArray row 2 (Id 1)", "column 'Id'", "repeats the Id of row 0"}},
        BrokenTableCase{"MissingSheet",
                        "WeaponData.json",
                        [](json& d) { d.erase("Repel"); },
                        {"Repel", "sheet missing"}},
        BrokenTableCase{
            "UnknownStepKind",
            "TuturialData.json",
            [](json& d) { Rows(d, "tutorialSubs")[1]["tutorialType"] = "Swipe"; },
            {"tutorialSubs row 1 (Id 2)", "column 'tutorialType'", "unknown step kind"}},
        BrokenTableCase{"StepIdGap",
                        "TuturialData.json",
                        [](json& d) { Rows(d, "tutorialSubs")[3]["id"] = 9; },
                        {"tutorialSubs row 3 (Id 9)", "column 'id'", "expected 4"}},
        BrokenTableCase{
            "NoFinalStep",
            "TuturialData.json",
            [](json& d) { Rows(d, "tutorialSubs").erase(7); },
            {"tutorialSubs row 6 (Id 7)", "column 'tutorialType'", "must be Completed"}}),
    [](const testing::TestParamInfo<BrokenTableCase>& info) { return info.param.name; });

// With the whole folder absent, loading stops at the first file it tries to open, so the message
// names Level.json and not the others.
TEST(UnreadableTableFileTest, MissingFolderNamesTheFirstFile) {
    Tables tables;
    std::string error;
    const test::LogCapture capture;
    EXPECT_FALSE(LoadAndValidateTables("/nonexistent/tables", tables, &error));
    EXPECT_NE(error.find("Level.json: cannot be opened"), std::string::npos) << error;
}

TEST(UnreadableTableFileTest, BrokenJsonNamesTheFile) {
    const fs::path dir =
        fs::path(testing::TempDir()) / ("tables_badjson_" + std::to_string(::getpid()));
    // This test has no fixture, so it clears, fills and removes its own folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(kContentTables, dir, fs::copy_options::recursive);
    // Overwrites one valid file with an array that is never closed; the other files stay intact,
    // so the message has to single this one out.
    std::ofstream(dir / "Weapon.json", std::ios::trunc) << "{\"Arm\": [";
    Tables tables;
    std::string error;
    const test::LogCapture capture;
    EXPECT_FALSE(LoadAndValidateTables(dir, tables, &error));
    // The reason follows the path directly, because text that can't be parsed has no sheet, row or
    // column to name.
    EXPECT_NE(error.find((dir / "Weapon.json").string() + ": not valid JSON"), std::string::npos)
        << error;
    // The error pointer is optional: a failing load must still return false when there is nowhere
    // to write the text.
    EXPECT_FALSE(LoadAndValidateTables(dir, tables, nullptr));  // no error text wanted
    fs::remove_all(dir);
}

}  // namespace table_load_test
}  // namespace game
