/*
 * Loads the configuration tables from a folder of JSON files and hands them over as one complete
 * set. LoadAndValidateTables calls ReadTables, which opens each file as a TableFile and takes its
 * sheets out as typed rows, checking workbook and container ids on the way. ValidateTables then
 * examines the finished set. Load errors travel up as exceptions, which LoadAndValidateTables
 * turns into a log line and a false result.
 */
#include <exception>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "game/data/Tables.h"
#include "game/data/tables/SheetReader.h"
#include "game/data/tables/TableFiles.h"
#include "game/data/tables/ValidateTables.h"

namespace game {
namespace {

using tables::SheetPlace;
using tables::TableFiles;

// One table file, read once; its sheets are taken out by name.
class TableFile {
public:
    // json_ is initialised from shownAs_, so shownAs_ must stay declared first; members are
    // initialised in declaration order.
    TableFile(const std::filesystem::path& dir, std::string_view name)
        : shownAs_((dir / name).string()), json_(tables::ReadJsonFile(dir / name, shownAs_)) {}

    template <class Row>
    std::vector<Row> WorkbookSheet(std::string_view sheet) const {
        const SheetPlace place{shownAs_, std::string(sheet)};
        std::vector<Row> rows = tables::ReadRows<Row>(json_, place);
        // FindRowById bisects these rows, so ids 1, 3, 2 must fail here, or a later lookup could
        // miss a row that exists.
        tables::CheckAscendingIds<Row>(rows, place);
        return rows;
    }

    template <class Container>
    Container SheetContainer() const {
        using Row = typename Container::SheetData;
        const SheetPlace place{shownAs_, "dataArray"};
        std::vector<Row> rows = tables::ReadRows<Row>(json_, place);
        // Uniqueness is enough here, since the container finds rows through a dictionary and not
        // by bisection.
        tables::CheckUniqueIds<Row>(rows, place, "Id", [](const Row& row) { return row.Id(); });
        return Container(std::move(rows));
    }

    std::vector<TutorialSub> TutorialSteps() const {
        const SheetPlace place{shownAs_, "tutorialSubs"};
        // Rows keep file order, which matters because the step lookups return the first match.
        return tables::ReadRows<TutorialSub>(json_, place);
    }

private:
    std::string shownAs_;
    nlohmann::json json_;
};

Tables ReadTables(const std::filesystem::path& dir) {
    using namespace ExcelData;
    Tables tables;
    // The temporary TableFile lives until the end of the statement; the rows are values of their
    // own and do not refer to its JSON.
    tables.lv_tableObj =
        Level(TableFile(dir, TableFiles::Level).WorkbookSheet<TrackLevel>("TrackLevel"));
    tables.lvSub_tableObj =
        Section(TableFile(dir, TableFiles::Section).WorkbookSheet<LevelSection>("LevelSection"));
    tables.monster_tableObj =
        Monster(TableFile(dir, TableFiles::Monster).WorkbookSheet<Enemy>("Enemy"));
    tables.skin_tableObj =
        SkinData(TableFile(dir, TableFiles::SkinData).WorkbookSheet<Skin>("Skin"));
    tables.arm_tableObj = Weapon(TableFile(dir, TableFiles::Weapon).WorkbookSheet<Arm>("Arm"));

    // Kept as a named object because six sheets come from this file, which is thus read and parsed
    // once. The designated initialisers below must follow the declaration order of the struct they
    // fill.
    const TableFile weaponData(dir, TableFiles::WeaponData);
    tables.armData_tableObj = WeaponData({
        .dashTitan = weaponData.WorkbookSheet<DashTitan>("DashTitan"),
        .multipleShoot = weaponData.WorkbookSheet<MultipleShoot>("MultipleShoot"),
        .catapult = weaponData.WorkbookSheet<Catapult>("Catapult"),
        .repel = weaponData.WorkbookSheet<Repel>("Repel"),
        .shield = weaponData.WorkbookSheet<Shield>("Shield"),
        .splitShot = weaponData.WorkbookSheet<SplitShot>("SplitShot"),
    });

    tables.eventData_tableObj =
        FBEvent(TableFile(dir, TableFiles::FBEvent).WorkbookSheet<FBEventT>("FBEventT"));
    tables.explosive_tableObj =
        TableFile(dir, TableFiles::ExplosiveBullet).SheetContainer<ExplosiveBullet_AutoCreator>();
    tables.continuous_tableObj =
        TableFile(dir, TableFiles::ContinuousShoot).SheetContainer<ContinuousShoot_AutoCreator>();
    tables.piercing_tableObj =
        TableFile(dir, TableFiles::PiercingShoot).SheetContainer<PiercingShoot_AutoCreator>();
    tables.dash_tableObj =
        TableFile(dir, TableFiles::DashTitan).SheetContainer<DashTitan_AutoCreator>();
    tables.magnification_tableObj = TableFile(dir, TableFiles::MagnificationBullet)
                                        .SheetContainer<MagnificationBullet_AutoCreator>();
    tables.tuturialData.tutorialSubs = TableFile(dir, TableFiles::TuturialData).TutorialSteps();
    return tables;
}

}  // namespace

bool LoadAndValidateTables(const std::filesystem::path& dir, Tables& out, std::string* error) {
    try {
        Tables tables = ReadTables(dir);
        tables::ValidateTables(tables, dir);
        // Reached only when reading and validating both succeeded, so a failure there leaves out
        // as it was. Dictionaries that the sheet containers built earlier are not carried along; a
        // moved LazyCache starts empty and rebuilds on first use.
        out = std::move(tables);
        return true;
    } catch (const std::exception& e) {
        spdlog::error("configuration tables: {}", e.what());
        // The pointer may be null, as the message is already logged. On success the string is left
        // untouched.
        if (error) {
            *error = e.what();
        }
        return false;
    }
}

}  // namespace game
