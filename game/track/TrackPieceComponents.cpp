/*
 * Describes the nine road piece classes to the component registry: each gets a type name and a
 * chain of field names, each tied to a pointer to the member it stands for. No component is
 * created and no value is set here, and nothing is kept between calls.
 */
#include "game/track/TrackPieceComponents.h"

#include "engine/core/Transform.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/track/Coin.h"
#include "game/track/DoorCtrl.h"
#include "game/track/DoorTool.h"
#include "game/track/FloatObject.h"
#include "game/track/GearTool.h"
#include "game/track/MoneyEndTool.h"
#include "game/track/ObsTool.h"
#include "game/track/QueTool.h"
#include "game/track/WeaponTool.h"

namespace game {

// The names are plain strings that the compiler does not check against the members. Renaming a
// member breaks the build here, while a mistyped string still compiles, so change a string only
// together with whatever refers to it.
void RegisterTrackPieceComponents(engine::ComponentRegistry& registry) {
    registry.Register<DoorTool>("DoorTool")
        .Field("addSprite", &DoorTool::addSprite)
        .Field("reduceSprite", &DoorTool::reduceSprite)
        .Field("doorcolor", &DoorTool::doorcolor)
        .Field("textNum", &DoorTool::textNum)
        .Field("ps", &DoorTool::ps)
        .Field("curType", &DoorTool::curType)
        .Field("curNum", &DoorTool::curNum)
        .Field("customType", &DoorTool::customType)
        .Field("customNum", &DoorTool::customNum)
        .Field("nearObj", &DoorTool::nearObj);
    // The first seven names are the same as DoorTool's, yet each points into DoorCtrl. The two
    // lists are separate, so a field added to one does not appear in the other; the link to a
    // neighbour is nearObj there and nearDoor here.
    registry.Register<DoorCtrl>("DoorCtrl")
        .Field("addSprite", &DoorCtrl::addSprite)
        .Field("reduceSprite", &DoorCtrl::reduceSprite)
        .Field("doorcolor", &DoorCtrl::doorcolor)
        .Field("textNum", &DoorCtrl::textNum)
        .Field("ps", &DoorCtrl::ps)
        .Field("curType", &DoorCtrl::curType)
        .Field("curNum", &DoorCtrl::curNum)
        .Field("obsTextNum", &DoorCtrl::obsTextNum)
        .Field("obstacle", &DoorCtrl::obstacle)
        .Field("doorGroup", &DoorCtrl::doorGroup)
        .Field("queObj", &DoorCtrl::queObj)
        .Field("randomTypeObj", &DoorCtrl::randomTypeObj)
        .Field("angle", &DoorCtrl::angle)
        .Field("curRoadIndex", &DoorCtrl::curRoadIndex)
        .Field("curObsRandom", &DoorCtrl::curObsRandom)
        .Field("nearDoor", &DoorCtrl::nearDoor);
    // A field name may repeat between classes, as hitScale and hitDuration do under MoneyEndTool,
    // because each chain belongs to its own Register call.
    registry.Register<ObsTool>("ObsTool")
        .Field("InitHp", &ObsTool::InitHp)
        .Field("obsTextNum", &ObsTool::obsTextNum)
        .Field("isMoney", &ObsTool::isMoney)
        .Field("curObsRandom", &ObsTool::curObsRandom)
        .Field("wpPos", &ObsTool::wpPos)
        .Field("hitScale", &ObsTool::hitScale)
        .Field("hitDuration", &ObsTool::hitDuration)
        .Field("nearObj", &ObsTool::nearObj);
    registry.Register<GearTool>("GearTool")
        .Field("isMove", &GearTool::isMove)
        .Field("isRo", &GearTool::isRo)
        .Field("speed", &GearTool::speed)
        .Field("leftBound", &GearTool::leftBound)
        .Field("rightBound", &GearTool::rightBound)
        .Field("direction", &GearTool::direction)
        .Field("angle", &GearTool::angle);
    registry.Register<MoneyEndTool>("MoneyEndTool")
        .Field("ps", &MoneyEndTool::ps)
        .Field("hitScale", &MoneyEndTool::hitScale)
        .Field("hitDuration", &MoneyEndTool::hitDuration);
    registry.Register<Coin>("Coin").Field("angle", &Coin::angle);
    registry.Register<QueTool>("QueTool").Field("angle", &QueTool::angle);
    // nearObj links to another object, the gate hidden when the pickup is taken, unlike the plain
    // angle values above.
    registry.Register<WeaponTool>("WeaponTool").Field("nearObj", &WeaponTool::nearObj);
    registry.Register<FloatObject>("FloatObject")
        .Field("floatSpeed", &FloatObject::floatSpeed)
        .Field("floatHeight", &FloatObject::floatHeight);
}

}  // namespace game
