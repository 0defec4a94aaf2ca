/*
 * Keeps the road section table and gives access to single rows by id or to the whole table as a
 * span. A row is a set of read-only values plus the column list that ties them to the sheet. The
 * workbook owns the rows, and its getter object only points back at it, so everything handed out
 * depends on the workbook staying alive.
 */
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/tables/Column.h"
#include "game/data/tables/LazyCache.h"
#include "game/data/tables/RowText.h"
#include "game/data/tables/WorkbookRow.h"

namespace game::ExcelData {

// One stretch of road: the anchor slots enemies may take, the enemy kinds drawn from (the first
// is the section's boss), and the ranges of enemies and coins placed on it.
class LevelSection : public tables::WorkbookRow<LevelSection> {
public:
    static constexpr std::string_view kTypeName = "LevelSection";

    int Id() const { return _Id; }
    // A view into the row, good only while the row lives; copy the numbers to keep them longer.
    std::span<const int> EnemyPoints() const { return _EnemyPoints; }
    std::span<const int> EnemyTypes() const { return _EnemyTypes; }
    int MaxEnemyNum() const { return _MaxEnemyNum; }
    int MinEnemyNum() const { return _MinEnemyNum; }
    int MaxCoinNum() const { return _MaxCoinNum; }
    int MinCoinNum() const { return _MinCoinNum; }
    std::string ToString() const { return tables::RowText(*this); }

    // Max comes before Min in both pairs and all four are plain ints, so swapping two member
    // pointers would still compile and silently exchange the bounds.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &LevelSection::_Id),
                               tables::Col("EnemyPoints", &LevelSection::_EnemyPoints),
                               tables::Col("EnemyTypes", &LevelSection::_EnemyTypes),
                               tables::Col("MaxEnemyNum", &LevelSection::_MaxEnemyNum),
                               tables::Col("MinEnemyNum", &LevelSection::_MinEnemyNum),
                               tables::Col("MaxCoinNum", &LevelSection::_MaxCoinNum),
                               tables::Col("MinCoinNum", &LevelSection::_MinCoinNum));
    }

private:
    // A default-made row has id 0, no slots, no enemy kinds and ranges of 0 to 0.
    int _Id = 0;
    std::vector<int> _EnemyPoints;
    std::vector<int> _EnemyTypes;
    int _MaxEnemyNum = 0;
    int _MinEnemyNum = 0;
    int _MaxCoinNum = 0;
    int _MinCoinNum = 0;
};

// The road section workbook.
class Section {
public:
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const LevelSection* GetLevelSection(int id) const = 0;
    };
    // Forwards to the workbook, so both ways of asking give the same row.
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(const Section& owner) : owner_(&owner) {}
        const LevelSection* GetLevelSection(int id) const override {
            return owner_->GetLevelSection(id);
        }

    private:
        const Section* owner_;
    };

    // Declared because the constructor below suppresses the implicit one; it gives a workbook
    // without rows, in which no id is found.
    Section() = default;
    // The rows must ascend by Id.
    explicit Section(std::vector<LevelSection> levelSectionItems);

    // Null, silently, when no row has this id.
    const LevelSection* GetLevelSection(int id) const;
    std::span<const LevelSection> LevelSectionItems() const { return _LevelSectionItems; }

    int Version() const { return mVersion; }
    // Two calls take a fresh workbook from version 1 to 3; no row is reloaded or dropped.
    void Reset() { ++mVersion; }
    const IDataGetter& DataGetterObject() const;

private:
    int mVersion = 1;
    std::vector<LevelSection> _LevelSectionItems;
    tables::LazyCache<DataGetter> mDataGetterObject;
};

}  // namespace game::ExcelData
