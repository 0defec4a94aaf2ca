/*
 * Lists the squad's components for the engine's registry: each Register call ties a name to a
 * component type, and the calls chained to it tie names to public members. The strings repeat the
 * C++ spelling, capitals and underscores included, but nothing links the two, so renaming a member
 * leaves its registered name as it was. A new member has to be added here by hand.
 */
#include "game/squad/SquadComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/squad/CameraFollow.h"
#include "game/squad/CharacterHpUI.h"
#include "game/squad/CharacterState.h"
#include "game/squad/GenerateCirclePoints.h"
#include "game/squad/InitPosByCircle.h"
#include "game/squad/OnTriggerCom.h"
#include "game/squad/PlayerController.h"
#include "game/squad/PlayerHpUI.h"
#include "game/squad/PlayerOnTrigger.h"
#include "game/track/DoorCtrl.h"

namespace game {

void RegisterSquadComponents(engine::ComponentRegistry& registry) {
    // soldierNumCanvas is bound with Property to the function SetSoldierNumCanvas, whereas the
    // other entries point at data members. Turning it into a Field would bypass that setter.
    registry.Register<PlayerController>("PlayerController")
        .Field("round", &PlayerController::round)
        .Field("round2", &PlayerController::round2)
        .Field("round3", &PlayerController::round3)
        .Field("soldier", &PlayerController::soldier)
        .Field("countPopup", &PlayerController::countPopup)
        .Field("soldierGroup", &PlayerController::soldierGroup)
        .Field("characterState", &PlayerController::characterState)
        .Field("magnetDetectionRange", &PlayerController::magnetDetectionRange)
        .Field("shieldObj", &PlayerController::shieldObj)
        .Field("screenClearObj", &PlayerController::screenClearObj)
        .Field("powerX2Eff", &PlayerController::powerX2Eff)
        .Field("magnetEff", &PlayerController::magnetEff)
        .Property("soldierNumCanvas", &PlayerController::SetSoldierNumCanvas)
        .Field("soldierNum", &PlayerController::soldierNum)
        .Field("movePower", &PlayerController::movePower);
    // This reference may stay unset: PlayerOnTrigger::Awake then takes the CharacterState of the
    // parent object.
    registry.Register<PlayerOnTrigger>("PlayerOnTrigger")
        .Field("characterState", &PlayerOnTrigger::characterState);
    // These components sit on the hit zones of a gate's obstacle, and doorCtrl is their reference
    // to a gate.
    registry.Register<OnTriggerCom>("OnTriggerCom")
        .Field("hitScale", &OnTriggerCom::hitScale)
        .Field("hitDuration", &OnTriggerCom::hitDuration)
        .Field("doorCtrl", &OnTriggerCom::doorCtrl);
    registry.Register<CameraFollow>("CameraFollow")
        .Field("target", &CameraFollow::target)
        .Field("offset", &CameraFollow::offset)
        .Field("rot", &CameraFollow::rot)
        .Field("riseFieldOfView", &CameraFollow::riseFieldOfView);
    registry.Register<CharacterHpUI>("CharacterHpUI")
        .Field("hp_img", &CharacterHpUI::hp_img)
        .Field("hpObj", &CharacterHpUI::hpObj)
        .Field("hpText", &CharacterHpUI::hpText)
        .Field("isBoss", &CharacterHpUI::isBoss)
        .Field("damageNum", &CharacterHpUI::damageNum);
    // Change is capitalised in the class as well, so the string follows it.
    registry.Register<PlayerHpUI>("PlayerHpUI")
        .Field("Change", &PlayerHpUI::Change)
        .Field("target", &PlayerHpUI::target)
        .Field("targetv", &PlayerHpUI::targetv)
        .Field("offset", &PlayerHpUI::offset);
    // The point count is numPoints here but totalPoints in GenerateCirclePoints below, which also
    // lists no center, so the two sets of names are not interchangeable.
    registry.Register<InitPosByCircle>("InitPosByCircle")
        .Field("center", &InitPosByCircle::center)
        .Field("radius", &InitPosByCircle::radius)
        .Field("numPoints", &InitPosByCircle::numPoints);
    registry.Register<GenerateCirclePoints>("GenerateCirclePoints")
        .Field("totalPoints", &GenerateCirclePoints::totalPoints)
        .Field("radius", &GenerateCirclePoints::radius);
}

}  // namespace game
