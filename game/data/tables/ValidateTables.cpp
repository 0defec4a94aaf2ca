/*
 * Cross-checks the loaded tables and stops at the first row that breaks a rule. ValidateTables
 * runs the checks in a fixed order: skins and skills, which need certain rows to exist, then
 * enemies, sections and levels, so that a reference leads to rows already checked, and last the
 * tutorial steps. A check builds a SheetPlace for its sheet and a RowPlace for the row at hand,
 * and these tell the Fail helpers where the fault lies. Those helpers must not return, because the
 * code after them uses the value just tested. The tables are only read.
 */
#include "game/data/tables/ValidateTables.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "game/data/Tables.h"
#include "game/data/tables/ListEntry.h"
#include "game/data/tables/TableFiles.h"
#include "game/data/tables/TableLoadError.h"

namespace game::tables {
namespace {

using ExcelData::WeaponData;

// Skins 1 to 8 are looked up without a check for a missing row.
constexpr int kSkinCount = 8;
// Entries a skin's WpBullet and Anim lists must each hold, at indexes 0 to 2.
constexpr int kSkinStages = 3;
// Names are compared exactly, so "Throw" fails. CheckStageList's message spells the three names
// out again and has to change together with this array.
constexpr std::array<std::string_view, 3> kAttackAnims{"throw", "shoot", "arrow"};

// Each skill id and the per-level sheet it reads. Some skills fix their highest level in code,
// whatever the weapon row says; both bounds need rows.
struct SkillLevels {
    // Id of the skill's row in the Arm sheet, which must exist even when the skill has no
    // per-level sheet.
    int armId;
    std::string_view sheet;  // empty: the skill has no per-level sheet
    int codeMaxLevel;        // 0: only the weapon row's MaxLevel
    // Tells whether the sheet has a row for the level; null goes with an empty sheet name and
    // skips the level check. It is a plain function pointer, so the lambdas below cannot capture
    // anything.
    bool (*hasLevel)(const WeaponData&, int level);
};

// The size is written out, so a new skill needs it raised too. A size larger than the list would
// leave zeroed entries, and CheckSkillLevels would then demand an Arm row with Id 0.
constexpr std::array<SkillLevels, 7> kSkills{{
    {1, "Catapult", 5, [](const WeaponData& w, int lv) { return w.GetCatapult(lv) != nullptr; }},
    {2, "MultipleShoot", 0,
     [](const WeaponData& w, int lv) { return w.GetMultipleShoot(lv) != nullptr; }},
    {3, "", 0, nullptr},
    {4, "Shield", 5, [](const WeaponData& w, int lv) { return w.GetShield(lv) != nullptr; }},
    {5, "SplitShot", 3, [](const WeaponData& w, int lv) { return w.GetSplitShot(lv) != nullptr; }},
    {6, "DashTitan", 0, [](const WeaponData& w, int lv) { return w.GetDashTitan(lv) != nullptr; }},
    {7, "Repel", 0, [](const WeaponData& w, int lv) { return w.GetRepel(lv) != nullptr; }},
}};

// Gives the path for error messages; no file is opened here.
std::string Shown(const std::filesystem::path& dir, std::string_view file) {
    return (dir / file).string();
}

// Requires 0 <= min <= max. The maximum needs no sign check of its own, since it cannot be
// negative once both tests pass. Equal bounds are accepted: 3 and 3 pass, while 3 and 2 fail.
// Either fault is reported against the minimum's column.
void CheckRange(const RowPlace& row, std::string_view minColumn, int min,
                std::string_view maxColumn, int max) {
    if (min < 0) {
        FailColumn(row, minColumn, fmt::format("must not be negative, found {}", min));
    }
    if (min > max) {
        FailColumn(row, minColumn, fmt::format("{} exceeds {} {}", min, maxColumn, max));
    }
}

// The condition is written as a negated "within range" so that NaN, for which both comparisons are
// false, is rejected too. Testing for value < 0 or value > 1 would let NaN through. The ends 0 and
// 1 are valid.
void CheckProbability(const RowPlace& row, std::string_view column, float value) {
    if (!(value >= 0.f && value <= 1.f)) {
        FailColumn(row, column, fmt::format("must lie within 0 to 1, found {}", value));
    }
}

void CheckLevels(const Tables& t, const std::filesystem::path& dir) {
    const SheetPlace place{Shown(dir, TableFiles::Level), "TrackLevel"};
    const std::string sections = Shown(dir, TableFiles::Section);
    const std::string skins = Shown(dir, TableFiles::SkinData);
    const auto rows = t.lv_tableObj.TrackLevelItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ExcelData::TrackLevel& level = rows[i];
        const RowPlace row{place, i, level.Id()};
        // An empty list has to be caught here, because the loop below would pass over it without a
        // complaint.
        if (level.LevelSection().empty()) {
            FailColumn(row, "LevelSection", "lists no section");
        }
        for (const int id : level.LevelSection()) {
            if (!t.lvSub_tableObj.GetLevelSection(id)) {
                FailColumn(row, "LevelSection",
                           fmt::format("LevelSection id {} does not exist in {}", id, sections));
            }
        }
        if (!t.skin_tableObj.GetSkin(level.SkinExperience())) {
            FailColumn(
                row, "SkinExperience",
                fmt::format("Skin id {} does not exist in {}", level.SkinExperience(), skins));
        }
    }
}

void CheckSections(const Tables& t, const std::filesystem::path& dir) {
    const SheetPlace place{Shown(dir, TableFiles::Section), "LevelSection"};
    const std::string enemies = Shown(dir, TableFiles::Monster);
    const auto rows = t.lvSub_tableObj.LevelSectionItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ExcelData::LevelSection& section = rows[i];
        const RowPlace row{place, i, section.Id()};
        // The first enemy type is the section's boss.
        if (section.EnemyTypes().empty()) {
            FailColumn(row, "EnemyTypes", "lists no enemy");
        }
        // The boss entry is looked up like the rest, and an id listed twice is accepted.
        for (const int id : section.EnemyTypes()) {
            if (!t.monster_tableObj.GetEnemy(id)) {
                FailColumn(row, "EnemyTypes",
                           fmt::format("Enemy id {} does not exist in {}", id, enemies));
            }
        }
        CheckRange(row, "MinEnemyNum", section.MinEnemyNum(), "MaxEnemyNum", section.MaxEnemyNum());
        CheckRange(row, "MinCoinNum", section.MinCoinNum(), "MaxCoinNum", section.MaxCoinNum());
    }
}

void CheckEnemies(const Tables& t, const std::filesystem::path& dir) {
    const SheetPlace place{Shown(dir, TableFiles::Monster), "Enemy"};
    const auto rows = t.monster_tableObj.EnemyItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowPlace row{place, i, rows[i].Id()};
        CheckProbability(row, "CoinProbability", rows[i].CoinProbability());
        CheckProbability(row, "BoxProbability", rows[i].BoxProbability());
    }
}

// Checks one '|' separated list of a skin row. The count comes first so that the loop may ask for
// entries 0 to 2 knowing that they exist. With attackNames set, an entry must also be one of
// kAttackAnims; otherwise any text that is not empty will do. Entry numbers in the messages count
// from 0.
void CheckStageList(const RowPlace& row, std::string_view column, std::string_view list,
                    bool attackNames) {
    if (ListEntryCount(list) != kSkinStages) {
        FailColumn(
            row, column,
            fmt::format("needs {} entries separated by '|', found \"{}\"", kSkinStages, list));
    }
    for (int stage = 0; stage < kSkinStages; ++stage) {
        const std::string_view entry = ListEntry(list, stage);
        if (entry.empty()) {
            FailColumn(row, column, fmt::format("entry {} is empty", stage));
        }
        if (attackNames && std::ranges::find(kAttackAnims, entry) == kAttackAnims.end()) {
            FailColumn(
                row, column,
                fmt::format("entry {} is \"{}\"; expected throw, shoot or arrow", stage, entry));
        }
    }
}

void CheckSkins(const Tables& t, const std::filesystem::path& dir) {
    const SheetPlace place{Shown(dir, TableFiles::SkinData), "Skin"};
    // Looks up each id instead of counting rows, so a gap is found even when the sheet has eight
    // rows or more. Ids above 8 are allowed, and the second loop checks their lists as well.
    for (int id = 1; id <= kSkinCount; ++id) {
        if (!t.skin_tableObj.GetSkin(id)) {
            FailSheet(place, fmt::format("column 'Id': no row with Id {}; skins 1 to {} are all "
                                         "required",
                                         id, kSkinCount));
        }
    }
    const auto rows = t.skin_tableObj.SkinItems();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowPlace row{place, i, rows[i].Id()};
        CheckStageList(row, "WpBullet", rows[i].WpBullet(), false);
        CheckStageList(row, "Anim", rows[i].Anim(), true);
    }
}

// For each entry of kSkills, requires the Arm row and then one row in the skill's sheet for each
// level from 1 to the highest the skill can reach. The first missing level is reported against the
// Arm row, with the sheet that lacks it named in the text.
void CheckSkillLevels(const Tables& t, const std::filesystem::path& dir) {
    const SheetPlace place{Shown(dir, TableFiles::Weapon), "Arm"};
    const std::string weaponData = Shown(dir, TableFiles::WeaponData);
    const auto arms = t.arm_tableObj.ArmItems();
    for (const SkillLevels& skill : kSkills) {
        const ExcelData::Arm* arm = t.arm_tableObj.GetArm(skill.armId);
        if (!arm) {
            FailSheet(place,
                      fmt::format("column 'Id': no row with Id {}; every skill needs its row",
                                  skill.armId));
        }
        // Skipped only after the row lookup, so skill 3 still needs its Arm row.
        if (!skill.hasLevel) {
            continue;
        }
        // The row's position is worked out by pointer subtraction, which is valid only while
        // GetArm returns a pointer into the same storage that ArmItems spans. A lookup that
        // returned a copy would break this.
        const RowPlace row{place, static_cast<std::size_t>(arm - arms.data()), arm->Id()};
        // The larger bound wins. For skill 5, whose code bound is 3, a row with MaxLevel 2 still
        // needs levels 1 to 3, and one with MaxLevel 6 needs 1 to 6. If both bounds are 0, the
        // loop below checks nothing.
        const int maxLevel = std::max(arm->MaxLevel(), skill.codeMaxLevel);
        for (int level = 1; level <= maxLevel; ++level) {
            if (!skill.hasLevel(t.armData_tableObj, level)) {
                FailColumn(
                    row, "MaxLevel",
                    fmt::format("skill {} '{}' goes up to level {}, but {} sheet {} has no "
                                "row with Id {}",
                                arm->Id(), arm->Name(), maxLevel, weaponData, skill.sheet, level));
            }
        }
    }
}

// Steps advance one id at a time until the Completed step.
void CheckTutorial(const Tables& t, const std::filesystem::path& dir) {
    const SheetPlace place{Shown(dir, TableFiles::TuturialData), "tutorialSubs"};
    const auto& steps = t.tuturialData.tutorialSubs;
    // Without this test an empty list would pass, since the loop that demands a Completed step
    // would never run.
    if (steps.empty()) {
        FailSheet(place, "lists no step");
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const RowPlace row{place, i, steps[i].id};
        // Ids start at 1 while positions start at 0, so the third step, at i = 2, must have id 3.
        // This rules out gaps, duplicates and reordered rows in one comparison.
        const int expected = static_cast<int>(i) + 1;
        if (steps[i].id != expected) {
            FailColumn(
                row, "id",
                fmt::format("step ids must run 1, 2, 3 ... in order; expected {}", expected));
        }
        const bool last = i + 1 == steps.size();
        // Fails in both directions: when the last step is not Completed, and when an earlier one
        // is. A list with a single step must therefore consist of the Completed step alone.
        if (last != (steps[i].tutorialType == TutorialType::Completed)) {
            FailColumn(
                row, "tutorialType",
                last ? "the last step must be Completed" : "only the last step may be Completed");
        }
    }
}

}  // namespace

// Required rows first, so a missing row is reported where it belongs rather than where it is
// referenced.
void ValidateTables(const Tables& tables, const std::filesystem::path& dir) {
    CheckSkins(tables, dir);
    CheckSkillLevels(tables, dir);
    CheckEnemies(tables, dir);
    CheckSections(tables, dir);
    CheckLevels(tables, dir);
    CheckTutorial(tables, dir);
}

}  // namespace game::tables
