/*
 * Ties the names used in scene and template data to the camp's component types and their public
 * fields. Each Register call names a type, and the Field calls chained to it pair a data name with
 * a member pointer.
 */
#include "game/camp/CampComponents.h"

#include "engine/core/GameObject.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "game/camp/CampPanel.h"
#include "game/camp/CampingManager.h"
#include "game/camp/OfflinePanel.h"
#include "game/camp/Worker.h"
#include "game/shop/SkinFragGrid.h"

namespace game {

void RegisterCampComponents(engine::ComponentRegistry& registry) {
    // The strings are the data's side of the bargain: a member can be renamed freely, but a
    // changed string no longer matches existing scenes. isInCampWin is left out, being run-time
    // state that Start resets.
    registry.Register<CampingManager>("CampingManager")
        .Field("houseObj", &CampingManager::houseObj)
        .Field("houseLvObjs", &CampingManager::houseLvObjs)
        .Field("wasteLvObjs", &CampingManager::wasteLvObjs)
        .Field("foodLvObjs", &CampingManager::foodLvObjs)
        .Field("wallLvObjs", &CampingManager::wallLvObjs)
        .Field("upgradeEff1", &CampingManager::upgradeEff1)
        .Field("upgradeEff2", &CampingManager::upgradeEff2)
        .Field("upgradeEff3", &CampingManager::upgradeEff3)
        .Field("campLvTPos", &CampingManager::campLvTPos)
        .Field("campLvBPos", &CampingManager::campLvBPos)
        .Field("campLvTPos2", &CampingManager::campLvTPos2)
        .Field("campLvBPos2", &CampingManager::campLvBPos2)
        .Field("cameraHeight", &CampingManager::cameraHeight)
        .Field("cameraZ", &CampingManager::cameraZ);
    registry.Register<Worker>("Worker")
        .Field("isWaste", &Worker::isWaste)
        .Field("workerBar", &Worker::workerBar)
        .Field("barFill", &Worker::barFill)
        .Field("carryObj", &Worker::carryObj);
    // The camp screen binds its widgets by object name when it is created.
    registry.Register<CampPanel>("CampPanel");
    // Only these three fields come from data; the panel's m_ widgets are looked up by object name
    // in Awake.
    registry.Register<OfflinePanel>("OfflinePanel")
        .Field("skins", &OfflinePanel::skins)
        .Field("RewardPanel", &OfflinePanel::RewardPanel)
        .Field("SkinFragGrids", &OfflinePanel::SkinFragGrids);
}

}  // namespace game
