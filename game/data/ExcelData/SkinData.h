/*
 * Keeps the skin table and serves its rows by id, as a span, or through a getter interface. A row
 * holds the sheet's values as read, with two helpers that cut a single stage out of the joined
 * text columns. Rows are filled before they reach the workbook's constructor and are read-only
 * from then on, so the pointers and views handed out stay good while the workbook is neither
 * destroyed nor assigned to.
 */
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/tables/Column.h"
#include "game/data/tables/LazyCache.h"
#include "game/data/tables/ListEntry.h"
#include "game/data/tables/RowText.h"
#include "game/data/tables/WorkbookRow.h"

namespace game::ExcelData {

// One skin. WpBullet and Anim hold three "|"-separated entries, one per in-run player level
// stage; Prefab names the skin's object template.
class Skin : public tables::WorkbookRow<Skin> {
public:
    static constexpr std::string_view kTypeName = "Skin";

    int Id() const { return _Id; }
    const std::string& Name() const { return _Name; }
    const std::string& NameB() const { return _NameB; }
    const std::string& NameC() const { return _NameC; }
    const std::string& Weapon() const { return _Weapon; }
    // The whole joined text; use WpBulletAt for the entry of one stage.
    const std::string& WpBullet() const { return _WpBullet; }
    const std::string& Anim() const { return _Anim; }
    int Attack() const { return _Attack; }
    int Price() const { return _Price; }
    int SkinType() const { return _SkinType; }
    // Like LockTimes and NowLockTimes, this is the table's value: the row has no setter, so a
    // changed value cannot be written back through it.
    int SkinState() const { return _SkinState; }
    int LockTimes() const { return _LockTimes; }
    int NowLockTimes() const { return _NowLockTimes; }
    const std::string& Prefab() const { return _Prefab; }
    std::string ToString() const { return tables::RowText(*this); }

    // Entry `stage` of WpBullet / Anim; empty for a stage the row does not hold.
    std::string_view WpBulletAt(int stage) const { return tables::ListEntry(_WpBullet, stage); }
    // The result is a view, not a string of its own: copy it if it has to last longer than the
    // row.
    std::string_view AnimAt(int stage) const { return tables::ListEntry(_Anim, stage); }

    // The strings must match the sheet's column names. Many members share a type, so a name paired
    // with the wrong one, such as NameB with _NameC, would compile and go unnoticed.
    static constexpr auto Columns() {
        return std::make_tuple(
            tables::Col("Id", &Skin::_Id), tables::Col("Name", &Skin::_Name),
            tables::Col("NameB", &Skin::_NameB), tables::Col("NameC", &Skin::_NameC),
            tables::Col("Weapon", &Skin::_Weapon), tables::Col("WpBullet", &Skin::_WpBullet),
            tables::Col("Anim", &Skin::_Anim), tables::Col("Attack", &Skin::_Attack),
            tables::Col("Price", &Skin::_Price), tables::Col("SkinType", &Skin::_SkinType),
            tables::Col("SkinState", &Skin::_SkinState),
            tables::Col("LockTimes", &Skin::_LockTimes),
            tables::Col("NowLockTimes", &Skin::_NowLockTimes),
            tables::Col("Prefab", &Skin::_Prefab));
    }

private:
    int _Id = 0;
    std::string _Name;
    std::string _NameB;
    std::string _NameC;
    std::string _Weapon;
    std::string _WpBullet;
    std::string _Anim;
    int _Attack = 0;
    int _Price = 0;
    int _SkinType = 0;
    int _SkinState = 0;
    int _LockTimes = 0;
    int _NowLockTimes = 0;
    std::string _Prefab;
};

// The skin workbook.
class SkinData {
public:
    class IDataGetter {
    public:
        // Virtual so that deleting a getter through this interface also runs the derived
        // destructor.
        virtual ~IDataGetter() = default;
        virtual const Skin* GetSkin(int id) const = 0;
    };
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(const SkinData& owner) : owner_(&owner) {}
        const Skin* GetSkin(int id) const override { return owner_->GetSkin(id); }

    private:
        // A plain pointer back to the workbook that made the getter; it keeps nothing alive.
        const SkinData* owner_;
    };

    // An empty workbook at version 1, usable before any table is read: lookups find nothing and
    // the span is empty.
    SkinData() = default;
    // The rows must ascend by Id.
    explicit SkinData(std::vector<Skin> skinItems);

    // Null, silently, when no row has this id.
    const Skin* GetSkin(int id) const;
    std::span<const Skin> SkinItems() const { return _SkinItems; }

    int Version() const { return mVersion; }
    void Reset() { ++mVersion; }
    // Callers see only the interface; the concrete getter lives in the workbook's cache and must
    // not be deleted by them.
    const IDataGetter& DataGetterObject() const;

private:
    int mVersion = 1;
    std::vector<Skin> _SkinItems;
    tables::LazyCache<DataGetter> mDataGetterObject;
};

}  // namespace game::ExcelData
