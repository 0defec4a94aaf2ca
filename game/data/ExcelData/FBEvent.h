#pragma once

#include <optional>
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

// One analytics event: Event is its name in the game, ID the analytics service's identifier,
// RangeType 1 marks a counter kept per day.
class FBEventT : public tables::WorkbookRow<FBEventT> {
public:
    static constexpr std::string_view kTypeName = "FBEventT";
    static constexpr int kDailyRange = 1;

    int Id() const { return _Id; }
    const std::string& Name() const { return _Name; }
    const std::string& Event() const { return _Event; }
    const std::string& ID() const { return _ID; }
    int RangeType() const { return _RangeType; }
    std::string ToString() const { return tables::RowText(*this); }

    static constexpr auto Columns() {
        return std::make_tuple(
            tables::Col("Id", &FBEventT::_Id), tables::Col("Name", &FBEventT::_Name),
            tables::Col("Event", &FBEventT::_Event), tables::Col("ID", &FBEventT::_ID),
            tables::Col("RangeType", &FBEventT::_RangeType));
    }

private:
    int _Id = 0;
    std::string _Name;
    std::string _Event;
    std::string _ID;
    int _RangeType = 0;
};

// The analytics event workbook.
class FBEvent {
public:
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const FBEventT* GetFBEventT(int id) const = 0;
    };
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(const FBEvent& owner) : owner_(&owner) {}
        const FBEventT* GetFBEventT(int id) const override { return owner_->GetFBEventT(id); }

    private:
        const FBEvent* owner_;
    };

    FBEvent() = default;
    // The rows must ascend by Id.
    explicit FBEvent(std::vector<FBEventT> fbEventTItems);

    // Null, silently, when no row has this id.
    const FBEventT* GetFBEventT(int id) const;
    // The ID of the first row whose Event is eventName.
    std::optional<std::string> GetEventId(std::string_view eventName) const;
    // Every row counted per day, in table order; empty when there is none.
    std::vector<const FBEventT*> GetAllDailyEvent() const;
    std::span<const FBEventT> FBEventTItems() const { return _FBEventTItems; }

    int Version() const { return mVersion; }
    void Reset() { ++mVersion; }
    const IDataGetter& DataGetterObject() const;

private:
    int mVersion = 1;
    std::vector<FBEventT> _FBEventTItems;
    tables::LazyCache<DataGetter> mDataGetterObject;
};

}  // namespace game::ExcelData
