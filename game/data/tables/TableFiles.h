/*
 * Names the files that the loader joins to the tables folder, so Level under "tables" becomes
 * tables/Level.json; spelling and case must match the disk.
 */
#pragma once

#include <string_view>

namespace game::tables {

// The file of each table inside the tables folder.
struct TableFiles {
    static constexpr std::string_view Level = "Level.json";
    static constexpr std::string_view Section = "Section.json";
    static constexpr std::string_view Monster = "Monster.json";
    static constexpr std::string_view SkinData = "SkinData.json";
    static constexpr std::string_view Weapon = "Weapon.json";
    // Holds six sheets, each taken out by its own key.
    static constexpr std::string_view WeaponData = "WeaponData.json";
    static constexpr std::string_view FBEvent = "FBEvent.json";
    // This file and the next four each keep their rows under the key "dataArray".
    static constexpr std::string_view ExplosiveBullet = "ExplosiveBullet_AutoCreator.json";
    static constexpr std::string_view ContinuousShoot = "ContinuousShoot_AutoCreator.json";
    static constexpr std::string_view PiercingShoot = "PiercingShoot_AutoCreator.json";
    static constexpr std::string_view DashTitan = "DashTitan_AutoCreator.json";
    static constexpr std::string_view MagnificationBullet = "MagnificationBullet_AutoCreator.json";
    // Its rows sit under "tutorialSubs".
    static constexpr std::string_view TuturialData = "TuturialData.json";
};

}  // namespace game::tables
