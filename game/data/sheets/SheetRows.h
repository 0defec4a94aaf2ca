/*
 * Defines the row types that the single-sheet tables are read into. ReadRow default-constructs a
 * row, walks the tuple from Columns() and writes each private member from the JSON cell of that
 * name; afterwards the accessors give read access. Columns() drives both loading and ToString, so
 * a member left out of it is neither filled nor logged. SheetContainer relies on Id() for its
 * dictionary key and on kTypeName for its repeated-key message, so a row type used with it needs
 * both.
 */
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "game/data/tables/Column.h"
#include "game/data/tables/RowText.h"

// Rows of the single-sheet table assets whose columns differ from the workbooks' rows.
namespace game::sheets {

// One level of a burning shot.
class BurnBulletRow {
public:
    // RowText prints this before the opening brace. It labels messages and is not looked up in the
    // JSON.
    static constexpr std::string_view kTypeName = "BurnBullet_AutoCreator.SheetData";

    // The key under which SheetContainer files the row, so GetValue expects this number and not
    // the Level.
    int Id() const { return _Id; }
    int Level() const { return _Level; }
    int Atk() const { return _atk; }
    float Duration() const { return _duration; }
    float Interval() const { return _interval; }
    // A row with Id 3, Level 1, atk 5, duration 2.5 and interval 0.5 ends in "{Id=3, Level=1,
    // atk=5, duration=2.5, interval=0.5}".
    std::string ToString() const { return tables::RowText(*this); }

    // Each name must equal the JSON key, case included: "Id" and "Level", but "atk". A listed key
    // that a row lacks fails the load, while keys not listed here are ignored. The order decides
    // the log text and which bad column is reported first.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &BurnBulletRow::_Id),
                               tables::Col("Level", &BurnBulletRow::_Level),
                               tables::Col("atk", &BurnBulletRow::_atk),
                               tables::Col("duration", &BurnBulletRow::_duration),
                               tables::Col("interval", &BurnBulletRow::_interval));
    }

private:
    // The zeros stand in a default-constructed row until ReadRow overwrites them.
    int _Id = 0;
    int _Level = 0;
    int _atk = 0;
    float _duration = 0.f;
    float _interval = 0.f;
};

// One level of a burst of shots.
class ContinuousShootRow {
public:
    static constexpr std::string_view kTypeName = "ContinuousShoot_AutoCreator.SheetData";

    // Loading requires distinct ids but no order: 4, 2, 7 passes, while 4, 2, 4 fails at row 2.
    int Id() const { return _Id; }
    int Level() const { return _Level; }
    int Num() const { return _num; }
    std::string ToString() const { return tables::RowText(*this); }

    // As a member, this may name the private fields; ReadRow then writes through the returned
    // member pointers without being a friend.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &ContinuousShootRow::_Id),
                               tables::Col("Level", &ContinuousShootRow::_Level),
                               tables::Col("num", &ContinuousShootRow::_num));
    }

private:
    int _Id = 0;
    int _Level = 0;
    int _num = 0;
};

// One level of the titan charge (radiusrate is whole here).
class DashTitanRow {
public:
    static constexpr std::string_view kTypeName = "DashTitan_AutoCreator.SheetData";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    int Atk() const { return _atk; }
    int Radiusrate() const { return _radiusrate; }
    float Speed() const { return _speed; }
    float Interval() const { return _interval; }
    float Duration() const { return _duration; }
    std::string ToString() const { return tables::RowText(*this); }

    // Here interval comes before duration, the reverse of BurnBulletRow. Cells are found by name,
    // so the order of keys in the file does not matter.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &DashTitanRow::_Id),
                               tables::Col("Level", &DashTitanRow::_Level),
                               tables::Col("atk", &DashTitanRow::_atk),
                               tables::Col("radiusrate", &DashTitanRow::_radiusrate),
                               tables::Col("speed", &DashTitanRow::_speed),
                               tables::Col("interval", &DashTitanRow::_interval),
                               tables::Col("duration", &DashTitanRow::_duration));
    }

private:
    int _Id = 0;
    int _Level = 0;
    int _atk = 0;
    // The member's type selects how the cell is read and printed, so changing it to float also
    // means changing the return type of Radiusrate().
    int _radiusrate = 0;
    float _speed = 0.f;
    float _interval = 0.f;
    float _duration = 0.f;
};

// One level of an exploding shot.
class ExplosiveBulletRow {
public:
    static constexpr std::string_view kTypeName = "ExplosiveBullet_AutoCreator.SheetData";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    int Atk() const { return _atk; }
    float Radius() const { return _radius; }
    std::string ToString() const { return tables::RowText(*this); }

    // Mixes whole and fractional columns; Col deduces each value type from the member, so no type
    // is written here.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &ExplosiveBulletRow::_Id),
                               tables::Col("Level", &ExplosiveBulletRow::_Level),
                               tables::Col("atk", &ExplosiveBulletRow::_atk),
                               tables::Col("radius", &ExplosiveBulletRow::_radius));
    }

private:
    int _Id = 0;
    int _Level = 0;
    int _atk = 0;
    float _radius = 0.f;
};

// One level of a chain-lightning shot.
class LightningBulletRow {
public:
    static constexpr std::string_view kTypeName = "LightningBullet_AutoCreator.SheetData";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    int Atk() const { return _atk; }
    int Num() const { return _num; }
    std::string ToString() const { return tables::RowText(*this); }

    // atk and num are both int, so swapping their member pointers would still compile but load
    // each value into the wrong field.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &LightningBulletRow::_Id),
                               tables::Col("Level", &LightningBulletRow::_Level),
                               tables::Col("atk", &LightningBulletRow::_atk),
                               tables::Col("num", &LightningBulletRow::_num));
    }

private:
    int _Id = 0;
    int _Level = 0;
    int _atk = 0;
    int _num = 0;
};

// One level of an enlarged shot.
class MagnificationBulletRow {
public:
    static constexpr std::string_view kTypeName = "MagnificationBullet_AutoCreator.SheetData";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    // A float, unlike the int Radiusrate() of DashTitanRow, so code handling both rows must not
    // store this one in an int or it loses the fraction.
    float Radiusrate() const { return _radiusrate; }
    std::string ToString() const { return tables::RowText(*this); }

    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &MagnificationBulletRow::_Id),
                               tables::Col("Level", &MagnificationBulletRow::_Level),
                               tables::Col("radiusrate", &MagnificationBulletRow::_radiusrate));
    }

private:
    int _Id = 0;
    int _Level = 0;
    float _radiusrate = 0.f;
};

// One level of a piercing shot.
class PiercingShootRow {
public:
    static constexpr std::string_view kTypeName = "PiercingShoot_AutoCreator.SheetData";

    int Id() const { return _Id; }
    int Level() const { return _Level; }
    int Hittimes() const { return _hittimes; }
    std::string ToString() const { return tables::RowText(*this); }

    // A further column takes a member with a default, an accessor and an entry here; the entry
    // makes its key required in every row of the file.
    static constexpr auto Columns() {
        return std::make_tuple(tables::Col("Id", &PiercingShootRow::_Id),
                               tables::Col("Level", &PiercingShootRow::_Level),
                               tables::Col("hittimes", &PiercingShootRow::_hittimes));
    }

private:
    int _Id = 0;
    int _Level = 0;
    int _hittimes = 0;
};

// One skin; Prefab names its object template.
class SkinRow {
public:
    static constexpr std::string_view kTypeName = "Skin_AutoCreator.SheetData";

    int Id() const { return _Id; }
    // Returns a reference into the row, so it must not outlive the container holding that row;
    // copy the string to keep it longer.
    const std::string& Name() const { return _Name; }
    int Attack() const { return _Attack; }
    int Price() const { return _Price; }
    // The plain number from the table; this class neither checks its range nor maps it to an
    // enumeration.
    int SkinType() const { return _SkinType; }
    int SkinState() const { return _SkinState; }
    int LockTimes() const { return _LockTimes; }
    int NowLockTimes() const { return _NowLockTimes; }
    const std::string& Prefab() const { return _Prefab; }
    std::string ToString() const { return tables::RowText(*this); }

    // The columns differ in type, int and std::string, which is why they travel in a tuple and not
    // an array. Attack is capitalised here, whereas other rows use "atk", so the names cannot be
    // shared.
    static constexpr auto Columns() {
        return std::make_tuple(
            tables::Col("Id", &SkinRow::_Id), tables::Col("Name", &SkinRow::_Name),
            tables::Col("Attack", &SkinRow::_Attack), tables::Col("Price", &SkinRow::_Price),
            tables::Col("SkinType", &SkinRow::_SkinType),
            tables::Col("SkinState", &SkinRow::_SkinState),
            tables::Col("LockTimes", &SkinRow::_LockTimes),
            tables::Col("NowLockTimes", &SkinRow::_NowLockTimes),
            tables::Col("Prefab", &SkinRow::_Prefab));
    }

private:
    int _Id = 0;
    // Printed in double quotes by ToString, so an empty name still shows, as Name="".
    std::string _Name;
    int _Attack = 0;
    int _Price = 0;
    int _SkinType = 0;
    int _SkinState = 0;
    int _LockTimes = 0;
    int _NowLockTimes = 0;
    std::string _Prefab;
};
}  // namespace game::sheets
