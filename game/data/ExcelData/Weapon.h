/*
 * Keeps the weapon skill table and serves its rows by id or as a span. The rows are handed over at
 * construction and have no setters, so a level gained during play cannot be stored in them. The
 * getter interface leads back to the same lookup.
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

// One weapon skill: its id, display name and highest level.
class Arm : public tables::WorkbookRow<Arm> {
public:
    static constexpr std::string_view kTypeName = "Arm";

    int Id() const { return _Id; }
    const std::string& Name() const { return _Name; }
    int Level() const { return _Level; }
    int MaxLevel() const { return _MaxLevel; }
    std::string ToString() const { return tables::RowText(*this); }

    // Static, so the column list can be had from the type alone, without a row.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &Arm::_Id), tables::Col("Name", &Arm::_Name),
                               tables::Col("Level", &Arm::_Level),
                               tables::Col("MaxLevel", &Arm::_MaxLevel));
    }

private:
    int _Id = 0;
    std::string _Name;
    int _Level = 0;
    int _MaxLevel = 0;
};

// The weapon skill workbook.
class Weapon {
public:
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const Arm* GetArm(int id) const = 0;
    };
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(const Weapon& owner) : owner_(&owner) {}
        const Arm* GetArm(int id) const override { return owner_->GetArm(id); }

    private:
        // Borrowed; the workbook must outlive the getter.
        const Weapon* owner_;
    };

    Weapon() = default;
    // The rows must ascend by Id.
    explicit Weapon(std::vector<Arm> armItems);

    // Null, silently, when no row has this id.
    const Arm* GetArm(int id) const;
    // Shows the rows without copying them, in the ascending order the constructor requires.
    std::span<const Arm> ArmItems() const { return _ArmItems; }

    int Version() const { return mVersion; }
    // Marks a new version for later lookups and leaves the rows untouched.
    void Reset() { ++mVersion; }
    const IDataGetter& DataGetterObject() const;

private:
    int mVersion = 1;
    std::vector<Arm> _ArmItems;
    tables::LazyCache<DataGetter> mDataGetterObject;
};

}  // namespace game::ExcelData
