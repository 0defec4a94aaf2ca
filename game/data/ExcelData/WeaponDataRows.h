/*
 * Defines the row types for the skill sheets, each object holding one level's numbers behind
 * read-only getters. A class passes itself to tables::WorkbookRow as the template argument and
 * publishes kTypeName and Columns(), a compile-time list that pairs each column name with the
 * private field belonging to it. There are no setters, so the member pointers in that list are
 * what gives outside code access to the fields, while ToString hands the whole row to
 * tables::RowText. A new value therefore needs a field, a getter and an entry in Columns().
 */
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "game/data/tables/Column.h"
#include "game/data/tables/RowText.h"
#include "game/data/tables/WorkbookRow.h"

namespace game::ExcelData {

// The per-level skill values; in every sheet a row's Id is the skill level it describes.

class DashTitan : public tables::WorkbookRow<DashTitan> {
public:
    // Written out by hand: renaming the class does not change this text.
    static constexpr std::string_view kTypeName = "DashTitan";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    int Atk() const { return _atk; }
    float Radiusrate() const { return _radiusrate; }
    float Speed() const { return _speed; }
    float Interval() const { return _interval; }
    float Duration() const { return _duration; }
    std::string ToString() const { return tables::RowText(*this); }

    // A function rather than a static data member, because a function body may name fields
    // declared further down the class. The result is a tuple since pointers to int fields and to
    // float fields have different types. The pointers are formed inside the class, where the
    // private fields are accessible; whoever receives them can then reach the fields without being
    // a friend.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &DashTitan::_Id),
                               tables::Col("Level", &DashTitan::_Level),
                               tables::Col("atk", &DashTitan::_atk),
                               tables::Col("radiusrate", &DashTitan::_radiusrate),
                               tables::Col("speed", &DashTitan::_speed),
                               tables::Col("interval", &DashTitan::_interval),
                               tables::Col("duration", &DashTitan::_duration));
    }

private:
    // The zero initialisers give a default-constructed row defined values, so a field that nothing
    // fills reads as 0.
    int _Id = 0;
    int _Level = 0;
    int _atk = 0;
    float _radiusrate = 0.f;
    float _speed = 0.f;
    float _interval = 0.f;
    float _duration = 0.f;
};

class MultipleShoot : public tables::WorkbookRow<MultipleShoot> {
public:
    static constexpr std::string_view kTypeName = "MultipleShoot";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    // A float, so a caller that needs a whole number has to choose how to round: the type allows a
    // value such as 2.5.
    float Quantity() const { return _quantity; }
    std::string ToString() const { return tables::RowText(*this); }

    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &MultipleShoot::_Id),
                               tables::Col("Level", &MultipleShoot::_Level),
                               tables::Col("quantity", &MultipleShoot::_quantity));
    }

private:
    int _Id = 0;
    int _Level = 0;
    float _quantity = 0.f;
};

class Catapult : public tables::WorkbookRow<Catapult> {
public:
    static constexpr std::string_view kTypeName = "Catapult";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    float Maximumdepth() const { return _maximumdepth; }
    std::string ToString() const { return tables::RowText(*this); }

    // The quoted names are independent of the C++ ones: renaming the getter or the field leaves
    // the column name as it is.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &Catapult::_Id),
                               tables::Col("Level", &Catapult::_Level),
                               tables::Col("maximumdepth", &Catapult::_maximumdepth));
    }

private:
    int _Id = 0;
    int _Level = 0;
    float _maximumdepth = 0.f;
};

class Repel : public tables::WorkbookRow<Repel> {
public:
    static constexpr std::string_view kTypeName = "Repel";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    // Returned as held: the class sets no bounds, so a zero or negative value reaches the caller
    // unchanged.
    float Repeldistance() const { return _repeldistance; }
    std::string ToString() const { return tables::RowText(*this); }

    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &Repel::_Id), tables::Col("Level", &Repel::_Level),
                               tables::Col("repeldistance", &Repel::_repeldistance));
    }

private:
    int _Id = 0;
    int _Level = 0;
    float _repeldistance = 0.f;
};

// Time: seconds the shield takes to recharge at this level.
class Shield : public tables::WorkbookRow<Shield> {
public:
    static constexpr std::string_view kTypeName = "Shield";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    float Time() const { return _Time; }
    std::string ToString() const { return tables::RowText(*this); }

    // "Time" has a capital here, while DashTitan's "interval" and "duration" have none, so a
    // column's spelling cannot be inferred from the other classes.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &Shield::_Id),
                               tables::Col("Level", &Shield::_Level),
                               tables::Col("Time", &Shield::_Time));
    }

private:
    int _Id = 0;
    int _Level = 0;
    float _Time = 0.f;
};

class SplitShot : public tables::WorkbookRow<SplitShot> {
public:
    static constexpr std::string_view kTypeName = "SplitShot";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    float Angle() const { return _Angle; }
    // Fractional values are possible here too, as with MultipleShoot::Quantity().
    float Bullet() const { return _Bullet; }
    std::string ToString() const { return tables::RowText(*this); }

    static constexpr auto Columns() {
        return std::make_tuple(
            tables::Col("Id", &SplitShot::_Id), tables::Col("Level", &SplitShot::_Level),
            tables::Col("Angle", &SplitShot::_Angle), tables::Col("Bullet", &SplitShot::_Bullet));
    }

private:
    int _Id = 0;
    int _Level = 0;
    float _Angle = 0.f;
    float _Bullet = 0.f;
};

}  // namespace game::ExcelData
