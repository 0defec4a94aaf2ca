#pragma once

#include "game/data/ExcelData/Level.h"
#include "game/data/ExcelData/Monster.h"
#include "game/data/ExcelData/Section.h"
#include "game/data/ExcelData/Weapon.h"
#include "game/data/sheets/SheetContainer.h"
#include "game/data/sheets/SheetRows.h"

namespace game {

// The single-sheet table assets; those with the columns of a workbook sheet share its row type.
using Arm_AutoCreator = SheetContainer<ExcelData::Arm>;
using BurnBullet_AutoCreator = SheetContainer<sheets::BurnBulletRow>;
using ContinuousShoot_AutoCreator = SheetContainer<sheets::ContinuousShootRow>;
using DashTitan_AutoCreator = SheetContainer<sheets::DashTitanRow>;
using Enemy_AutoCreator = SheetContainer<ExcelData::Enemy>;
using ExplosiveBullet_AutoCreator = SheetContainer<sheets::ExplosiveBulletRow>;
using LevelSection_AutoCreator = SheetContainer<ExcelData::LevelSection>;
using LightningBullet_AutoCreator = SheetContainer<sheets::LightningBulletRow>;
using MagnificationBullet_AutoCreator = SheetContainer<sheets::MagnificationBulletRow>;
using PiercingShoot_AutoCreator = SheetContainer<sheets::PiercingShootRow>;
using Skin_AutoCreator = SheetContainer<sheets::SkinRow>;
using TrackLevel_AutoCreator = SheetContainer<ExcelData::TrackLevel>;

}  // namespace game
