/*
 * Owns the weapon skill rows and looks one up by id, giving the shared helper the version and
 * getter along with the rows.
 */
#include "game/data/ExcelData/Weapon.h"

#include <utility>

#include "game/data/tables/FindRowById.h"

namespace game::ExcelData {

Weapon::Weapon(std::vector<Arm> armItems) : _ArmItems(std::move(armItems)) {}

const Arm* Weapon::GetArm(int id) const {
    return tables::LookUpRow(ArmItems(), id, mVersion, DataGetterObject());
}

const Weapon::IDataGetter& Weapon::DataGetterObject() const {
    return mDataGetterObject.Get([this] { return DataGetter(*this); });
}

}  // namespace game::ExcelData
