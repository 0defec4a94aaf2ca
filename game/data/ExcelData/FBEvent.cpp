/*
 * Answers questions about the analytics event rows: by numeric id through the shared LookUpRow
 * helper, by event name or daily range through a plain scan in table order.
 */
#include "game/data/ExcelData/FBEvent.h"

#include <utility>

#include "game/data/tables/FindRowById.h"

namespace game::ExcelData {

FBEvent::FBEvent(std::vector<FBEventT> fbEventTItems) : _FBEventTItems(std::move(fbEventTItems)) {}

const FBEventT* FBEvent::GetFBEventT(int id) const {
    return tables::LookUpRow(FBEventTItems(), id, mVersion, DataGetterObject());
}

std::optional<std::string> FBEvent::GetEventId(std::string_view eventName) const {
    for (const FBEventT& row : _FBEventTItems) {
        // The match is exact and case-sensitive; an unknown name gives nullopt, not an empty ID.
        if (row.Event() == eventName) {
            return row.ID();
        }
    }
    return std::nullopt;
}

std::vector<const FBEventT*> FBEvent::GetAllDailyEvent() const {
    std::vector<const FBEventT*> daily;
    for (const FBEventT& row : _FBEventTItems) {
        if (row.RangeType() == FBEventT::kDailyRange) {
            // Points into the workbook's own vector, so the result must not outlive it.
            daily.push_back(&row);
        }
    }
    return daily;
}

const FBEvent::IDataGetter& FBEvent::DataGetterObject() const {
    return mDataGetterObject.Get([this] { return DataGetter(*this); });
}

}  // namespace game::ExcelData
