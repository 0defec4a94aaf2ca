/*
 * Takes over the six skill sheets and serves each by id. The lookups differ only in the sheet they
 * search: they share one version number and one getter object, so the workbook behaves as a unit.
 */
#include "game/data/ExcelData/WeaponData.h"

#include <utility>

#include "game/data/tables/FindRowById.h"

namespace game::ExcelData {

// The parameter is the constructor's own copy, so each vector can be moved out of it. A sheet left
// empty is accepted, and its lookups then find nothing.
WeaponData::WeaponData(Sheets sheets)
    : _DashTitanItems(std::move(sheets.dashTitan)),
      _MultipleShootItems(std::move(sheets.multipleShoot)),
      _CatapultItems(std::move(sheets.catapult)),
      _RepelItems(std::move(sheets.repel)),
      _ShieldItems(std::move(sheets.shield)),
      _SplitShotItems(std::move(sheets.splitShot)) {}

const DashTitan* WeaponData::GetDashTitan(int id) const {
    return tables::LookUpRow(DashTitanItems(), id, mVersion, DataGetterObject());
}

const MultipleShoot* WeaponData::GetMultipleShoot(int id) const {
    return tables::LookUpRow(MultipleShootItems(), id, mVersion, DataGetterObject());
}

const Catapult* WeaponData::GetCatapult(int id) const {
    return tables::LookUpRow(CatapultItems(), id, mVersion, DataGetterObject());
}

const Repel* WeaponData::GetRepel(int id) const {
    return tables::LookUpRow(RepelItems(), id, mVersion, DataGetterObject());
}

const Shield* WeaponData::GetShield(int id) const {
    return tables::LookUpRow(ShieldItems(), id, mVersion, DataGetterObject());
}

const SplitShot* WeaponData::GetSplitShot(int id) const {
    return tables::LookUpRow(SplitShotItems(), id, mVersion, DataGetterObject());
}

const WeaponData::IDataGetter& WeaponData::DataGetterObject() const {
    // The getter stores this workbook's address, which is why it is built here and not passed in.
    return mDataGetterObject.Get([this] { return DataGetter(*this); });
}

}  // namespace game::ExcelData
