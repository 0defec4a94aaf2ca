/*
 * Moves the road section rows in and serves them by id. The vector is taken by value, so a caller
 * that passes a temporary copies no rows.
 */
#include "game/data/ExcelData/Section.h"

#include <utility>

#include "game/data/tables/FindRowById.h"

namespace game::ExcelData {

Section::Section(std::vector<LevelSection> levelSectionItems)
    : _LevelSectionItems(std::move(levelSectionItems)) {}

const LevelSection* Section::GetLevelSection(int id) const {
    return tables::LookUpRow(LevelSectionItems(), id, mVersion, DataGetterObject());
}

const Section::IDataGetter& Section::DataGetterObject() const {
    return mDataGetterObject.Get([this] { return DataGetter(*this); });
}

}  // namespace game::ExcelData
