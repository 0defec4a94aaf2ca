/*
 * Takes over the level rows and finds one by id, handing the shared lookup helper the current
 * version and a getter that leads back to this workbook.
 */
#include "game/data/ExcelData/Level.h"

#include <utility>

#include "game/data/tables/FindRowById.h"

namespace game::ExcelData {

Level::Level(std::vector<TrackLevel> trackLevelItems)
    : _TrackLevelItems(std::move(trackLevelItems)) {}

const TrackLevel* Level::GetTrackLevel(int id) const {
    return tables::LookUpRow(TrackLevelItems(), id, mVersion, DataGetterObject());
}

const Level::IDataGetter& Level::DataGetterObject() const {
    return mDataGetterObject.Get([this] { return DataGetter(*this); });
}

}  // namespace game::ExcelData
