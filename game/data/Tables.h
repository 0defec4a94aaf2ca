#pragma once

#include <filesystem>
#include <string>

#include "game/data/ExcelData/FBEvent.h"
#include "game/data/ExcelData/Level.h"
#include "game/data/ExcelData/Monster.h"
#include "game/data/ExcelData/Section.h"
#include "game/data/ExcelData/SkinData.h"
#include "game/data/ExcelData/Weapon.h"
#include "game/data/ExcelData/WeaponData.h"
#include "game/data/TuturialData.h"
#include "game/data/sheets/AutoCreators.h"

namespace game {

// Every configuration table, named as the table holder names them. Rows are handed out by
// pointer, so a Tables object stays where it was loaded for as long as the game runs.
struct Tables {
    ExcelData::Level lv_tableObj;
    ExcelData::Section lvSub_tableObj;
    ExcelData::Monster monster_tableObj;
    ExcelData::SkinData skin_tableObj;
    ExcelData::Weapon arm_tableObj;
    ExcelData::WeaponData armData_tableObj;
    ExcelData::FBEvent eventData_tableObj;
    ExplosiveBullet_AutoCreator explosive_tableObj;
    ContinuousShoot_AutoCreator continuous_tableObj;
    PiercingShoot_AutoCreator piercing_tableObj;
    DashTitan_AutoCreator dash_tableObj;
    MagnificationBullet_AutoCreator magnification_tableObj;
    TuturialData tuturialData;
};

// Reads every table file under dir and checks them. On success fills out and returns true; on
// the first fault logs one message naming the file, the row (index from 0, and id) and the
// column, stores it in *error when given, leaves out untouched and returns false.
bool LoadAndValidateTables(const std::filesystem::path& dir, Tables& out, std::string* error);

}  // namespace game
