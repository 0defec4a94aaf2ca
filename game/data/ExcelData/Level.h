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

// One level: its name, the road sections it is made of in road order, and the skin offered for
// a trial before it (1: none).
class TrackLevel : public tables::WorkbookRow<TrackLevel> {
public:
    static constexpr std::string_view kTypeName = "TrackLevel";

    int Id() const { return _Id; }
    const std::string& Name() const { return _Name; }
    std::span<const int> LevelSection() const { return _LevelSection; }
    int SkinExperience() const { return _SkinExperience; }
    std::string ToString() const { return tables::RowText(*this); }

    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &TrackLevel::_Id),
                               tables::Col("Name", &TrackLevel::_Name),
                               tables::Col("LevelSection", &TrackLevel::_LevelSection),
                               tables::Col("SkinExperience", &TrackLevel::_SkinExperience));
    }

private:
    int _Id = 0;
    std::string _Name;
    std::vector<int> _LevelSection;
    int _SkinExperience = 0;
};

// The level workbook.
class Level {
public:
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const TrackLevel* GetTrackLevel(int id) const = 0;
    };
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(const Level& owner) : owner_(&owner) {}
        const TrackLevel* GetTrackLevel(int id) const override { return owner_->GetTrackLevel(id); }

    private:
        const Level* owner_;
    };

    Level() = default;
    // The rows must ascend by Id.
    explicit Level(std::vector<TrackLevel> trackLevelItems);

    // Null, silently, when no row has this id.
    const TrackLevel* GetTrackLevel(int id) const;
    std::span<const TrackLevel> TrackLevelItems() const { return _TrackLevelItems; }

    int Version() const { return mVersion; }
    void Reset() { ++mVersion; }
    const IDataGetter& DataGetterObject() const;

private:
    int mVersion = 1;
    std::vector<TrackLevel> _TrackLevelItems;
    tables::LazyCache<DataGetter> mDataGetterObject;
};

}  // namespace game::ExcelData
