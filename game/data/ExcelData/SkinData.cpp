/*
 * Owns the skin rows and resolves a skin id through the shared lookup helper, which also receives
 * the workbook's version and its getter.
 */
#include "game/data/ExcelData/SkinData.h"

#include <utility>

#include "game/data/tables/FindRowById.h"

namespace game::ExcelData {

SkinData::SkinData(std::vector<Skin> skinItems) : _SkinItems(std::move(skinItems)) {}

const Skin* SkinData::GetSkin(int id) const {
    return tables::LookUpRow(SkinItems(), id, mVersion, DataGetterObject());
}

const SkinData::IDataGetter& SkinData::DataGetterObject() const {
    return mDataGetterObject.Get([this] { return DataGetter(*this); });
}

}  // namespace game::ExcelData
