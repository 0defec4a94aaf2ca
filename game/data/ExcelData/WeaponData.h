/*
 * Bundles the per-level tables of six skills into one workbook. The caller fills a Sheets value,
 * the constructor moves its vectors into the members, and from then on rows are only read, by id,
 * as spans, or through the getter interface. All sheets share one version and one getter. A
 * further sheet has to be added to the Sheets struct, the constructor, the lookups and both getter
 * classes.
 */
#pragma once

#include <span>
#include <vector>

#include "game/data/ExcelData/WeaponDataRows.h"
#include "game/data/tables/LazyCache.h"

namespace game::ExcelData {

// The per-level skill workbook: six sheets, each ascending by Id (= level).
class WeaponData {
public:
    // A pure method added here needs an override in DataGetter as well; without it that class
    // stays abstract and the build fails.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        // The id is the skill level, so GetDashTitan(3) asks for the level 3 row.
        virtual const DashTitan* GetDashTitan(int id) const = 0;
        virtual const MultipleShoot* GetMultipleShoot(int id) const = 0;
        virtual const Catapult* GetCatapult(int id) const = 0;
        virtual const Repel* GetRepel(int id) const = 0;
        virtual const Shield* GetShield(int id) const = 0;
        virtual const SplitShot* GetSplitShot(int id) const = 0;
    };
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(const WeaponData& owner) : owner_(&owner) {}
        const DashTitan* GetDashTitan(int id) const override { return owner_->GetDashTitan(id); }
        const MultipleShoot* GetMultipleShoot(int id) const override {
            return owner_->GetMultipleShoot(id);
        }
        const Catapult* GetCatapult(int id) const override { return owner_->GetCatapult(id); }
        const Repel* GetRepel(int id) const override { return owner_->GetRepel(id); }
        const Shield* GetShield(int id) const override { return owner_->GetShield(id); }
        const SplitShot* GetSplitShot(int id) const override { return owner_->GetSplitShot(id); }

    private:
        // Not owned; the getter is good only while this workbook lives.
        const WeaponData* owner_;
    };

    // The empty defaults let a caller name only the sheets it has: Sheets{.shield = rows} leaves
    // the other five empty.
    struct Sheets {
        std::vector<DashTitan> dashTitan = {};
        std::vector<MultipleShoot> multipleShoot = {};
        std::vector<Catapult> catapult = {};
        std::vector<Repel> repel = {};
        std::vector<Shield> shield = {};
        std::vector<SplitShot> splitShot = {};
    };

    WeaponData() = default;
    // Every sheet must ascend by Id.
    explicit WeaponData(Sheets sheets);

    // Each null, silently, when no row has this id.
    const DashTitan* GetDashTitan(int id) const;
    const MultipleShoot* GetMultipleShoot(int id) const;
    const Catapult* GetCatapult(int id) const;
    const Repel* GetRepel(int id) const;
    const Shield* GetShield(int id) const;
    const SplitShot* GetSplitShot(int id) const;

    std::span<const DashTitan> DashTitanItems() const { return _DashTitanItems; }
    std::span<const MultipleShoot> MultipleShootItems() const { return _MultipleShootItems; }
    std::span<const Catapult> CatapultItems() const { return _CatapultItems; }
    std::span<const Repel> RepelItems() const { return _RepelItems; }
    std::span<const Shield> ShieldItems() const { return _ShieldItems; }
    std::span<const SplitShot> SplitShotItems() const { return _SplitShotItems; }

    int Version() const { return mVersion; }
    // One number covers all six sheets, so a single sheet cannot be marked as changed alone.
    void Reset() { ++mVersion; }
    const IDataGetter& DataGetterObject() const;

private:
    int mVersion = 1;
    // No method changes these vectors after construction; growing one could move its rows and
    // leave earlier row pointers dangling.
    std::vector<DashTitan> _DashTitanItems;
    std::vector<MultipleShoot> _MultipleShootItems;
    std::vector<Catapult> _CatapultItems;
    std::vector<Repel> _RepelItems;
    std::vector<Shield> _ShieldItems;
    std::vector<SplitShot> _SplitShotItems;
    tables::LazyCache<DataGetter> mDataGetterObject;
};

}  // namespace game::ExcelData
