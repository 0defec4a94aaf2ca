/*
 * Holds the enemy table in memory and hands out its rows read-only. The row class lists its
 * columns once, for the generic table code to work from. Lookups go to the workbook directly or
 * through a small getter interface that forwards to it. The rows are set at construction and no
 * method changes them afterwards.
 */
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

// One enemy kind; a unit copies these statistics when it is set up from the table.
class Enemy : public tables::WorkbookRow<Enemy> {
public:
    static constexpr std::string_view kTypeName = "Enemy";

    int Id() const { return _Id; }
    const std::string& Name() const { return _Name; }
    int Attack() const { return _Attack; }
    int AttackType() const { return _AttackType; }
    int HP() const { return _HP; }
    float Speed() const { return _Speed; }
    const std::string& Colour() const { return _Colour; }
    int Size() const { return _Size; }
    int Experience() const { return _Experience; }
    float CoinProbability() const { return _CoinProbability; }
    float BoxProbability() const { return _BoxProbability; }
    std::string ToString() const { return tables::RowText(*this); }

    // Pairs each column name with the member that holds its value. A new field needs an entry here
    // as well as its member and accessor; changing a string changes which column is meant.
    static constexpr auto Columns() {
        return std::make_tuple(
            tables::Col("Id", &Enemy::_Id), tables::Col("Name", &Enemy::_Name),
            tables::Col("Attack", &Enemy::_Attack), tables::Col("AttackType", &Enemy::_AttackType),
            tables::Col("HP", &Enemy::_HP), tables::Col("Speed", &Enemy::_Speed),
            tables::Col("Colour", &Enemy::_Colour), tables::Col("Size", &Enemy::_Size),
            tables::Col("Experience", &Enemy::_Experience),
            tables::Col("CoinProbability", &Enemy::_CoinProbability),
            tables::Col("BoxProbability", &Enemy::_BoxProbability));
    }

private:
    int _Id = 0;
    std::string _Name;
    int _Attack = 0;
    int _AttackType = 0;
    int _HP = 0;
    float _Speed = 0.f;
    std::string _Colour;
    int _Size = 0;
    int _Experience = 0;
    float _CoinProbability = 0.f;
    float _BoxProbability = 0.f;
};

// The enemy workbook.
class Monster {
public:
    // Lets code look up enemies without depending on the workbook class itself.
    class IDataGetter {
    public:
        virtual ~IDataGetter() = default;
        virtual const Enemy* GetEnemy(int id) const = 0;
    };
    class DataGetter final : public IDataGetter {
    public:
        explicit DataGetter(const Monster& owner) : owner_(&owner) {}
        const Enemy* GetEnemy(int id) const override { return owner_->GetEnemy(id); }

    private:
        // Not owned: the getter must not outlive the workbook it points to.
        const Monster* owner_;
    };

    Monster() = default;
    // The rows must ascend by Id.
    explicit Monster(std::vector<Enemy> enemyItems);

    // Null, silently, when no row has this id.
    const Enemy* GetEnemy(int id) const;
    std::span<const Enemy> EnemyItems() const { return _EnemyItems; }

    int Version() const { return mVersion; }
    // Raises only the number handed to later lookups; the rows stay as they are.
    void Reset() { ++mVersion; }
    const IDataGetter& DataGetterObject() const;

private:
    int mVersion = 1;
    std::vector<Enemy> _EnemyItems;
    // Filled from a const method, so its Get has to be callable on a const cache.
    tables::LazyCache<DataGetter> mDataGetterObject;
};

}  // namespace game::ExcelData
