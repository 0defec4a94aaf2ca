/*
 * Describes the fighting unit's components to the engine's registry as pairs of a string name and
 * a pointer to a member. CharacterState comes first, and CharacterStateAI builds on it through
 * Inherit instead of listing the fields again. The other entries stand alone: animation events,
 * two kinds of model group and a look-at helper. No values are set here; defaults stay with the
 * classes.
 */
#include "game/squad/UnitComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/squad/CharacterAnimEvent.h"
#include "game/squad/CharacterHpUI.h"
#include "game/squad/CharacterState.h"
#include "game/squad/CharacterStateAI.h"
#include "game/squad/ModelGroup.h"
#include "game/squad/ModelGroupNew.h"
#include "game/squad/UserAnimatorMove.h"

namespace game {

void RegisterUnitComponents(engine::ComponentRegistry& registry) {
    // bodyColor is the reference WearSkinColor checks: for a unit without it that call logs an
    // error and leaves the colour alone.
    registry.Register<CharacterState>("CharacterState")
        .Field("isPlayerTeam", &CharacterState::isPlayerTeam)
        .Field("isPlayer", &CharacterState::isPlayer)
        .Field("isBoss", &CharacterState::isBoss)
        .Field("isInvincible", &CharacterState::isInvincible)
        .Field("hpUI", &CharacterState::hpUI)
        .Field("firePoint", &CharacterState::firePoint)
        .Field("bodyColor", &CharacterState::bodyColor)
        .Field("footPoint", &CharacterState::footPoint)
        .Field("addEff", &CharacterState::addEff)
        .Field("wpEff", &CharacterState::wpEff)
        .Field("hitDelay", &CharacterState::hitDelay)
        .Field("experience", &CharacterState::experience);
    // Only the base is named, so a field added to CharacterState above needs no second entry here.
    registry.Register<CharacterStateAI>("CharacterStateAI").Inherit<CharacterState>();
    // The numbered weapons and fire points come in pairs, 01, 03, 05 and 06, with no 02 or 04 in
    // the list. The firePoint without a number is a separate member.
    registry.Register<CharacterAnimEvent>("CharacterAnimEvent")
        .Field("firePoint", &CharacterAnimEvent::firePoint)
        .Field("weapon01", &CharacterAnimEvent::weapon01)
        .Field("weapon03", &CharacterAnimEvent::weapon03)
        .Field("weapon05", &CharacterAnimEvent::weapon05)
        .Field("weapon06", &CharacterAnimEvent::weapon06)
        .Field("firePoint01", &CharacterAnimEvent::firePoint01)
        .Field("firePoint03", &CharacterAnimEvent::firePoint03)
        .Field("firePoint05", &CharacterAnimEvent::firePoint05)
        .Field("firePoint06", &CharacterAnimEvent::firePoint06)
        .Field("originWp", &CharacterAnimEvent::originWp)
        .Field("Handl", &CharacterAnimEvent::Handl);
    // The numbered groups are separate members registered one at a time, so another group needs
    // both a member and a line here.
    registry.Register<ModelGroup>("ModelGroup")
        .Field("skinColors", &ModelGroup::skinColors)
        .Field("skins", &ModelGroup::skins)
        .Field("skinsGroup1", &ModelGroup::skinsGroup1)
        .Field("skinsGroup2", &ModelGroup::skinsGroup2)
        .Field("skinsGroup3", &ModelGroup::skinsGroup3)
        .Field("skinsGroup4", &ModelGroup::skinsGroup4)
        .Field("skinsGroup5", &ModelGroup::skinsGroup5)
        .Field("skinsGroup6", &ModelGroup::skinsGroup6)
        .Field("skinsGroup7", &ModelGroup::skinsGroup7)
        .Field("skinsGroup8", &ModelGroup::skinsGroup8);
    // Shares the names skinColors and skins with ModelGroup but does not inherit from its entry,
    // so a change to one list does not reach the other.
    registry.Register<ModelGroupNew>("ModelGroupNew")
        .Field("skinColors", &ModelGroupNew::skinColors)
        .Field("skins", &ModelGroupNew::skins);
    // While target is unset, Update returns at once and the object keeps its rotation.
    registry.Register<UserAnimatorMove>("UserAnimatorMove")
        .Field("target", &UserAnimatorMove::target);
}

}  // namespace game
