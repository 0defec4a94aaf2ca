/*
 * Owns the enemy rows; an id lookup passes them to the shared helper with the version and the
 * getter that the lambda below makes on demand.
 */
#include "game/data/ExcelData/Monster.h"

#include <utility>

#include "game/data/tables/FindRowById.h"

namespace game::ExcelData {

Monster::Monster(std::vector<Enemy> enemyItems) : _EnemyItems(std::move(enemyItems)) {}

const Enemy* Monster::GetEnemy(int id) const {
    return tables::LookUpRow(EnemyItems(), id, mVersion, DataGetterObject());
}

const Monster::IDataGetter& Monster::DataGetterObject() const {
    return mDataGetterObject.Get([this] { return DataGetter(*this); });
}

}  // namespace game::ExcelData
