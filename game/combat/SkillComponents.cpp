/*
 * Binds the skill manager and the skill objects to text names, with the members that can be set by
 * field name. Each type is one chained statement, and nothing is created or run here.
 */
#include "game/combat/SkillComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DashTitan.h"
#include "game/combat/SkillManager.h"
#include "game/combat/SpinBall.h"
#include "game/combat/ThrowBall.h"

namespace game {

void RegisterSkillComponents(engine::ComponentRegistry& registry) {
    // ballCircle may be left unset, because SkillManager::Start loads a default prefab when it is
    // null.
    registry.Register<SkillManager>("SkillManager")
        .Field("disableTrace", &SkillManager::disableTrace)
        .Field("ballCircle", &SkillManager::ballCircle);
    registry.Register<DashTitan>("DashTitan")
        .Field("animator", &DashTitan::animator)
        .Field("ps1", &DashTitan::ps1)
        .Field("ps2", &DashTitan::ps2)
        .Field("ps3", &DashTitan::ps3)
        .Field("dis", &DashTitan::dis);
    // Field names are matched as text, so the capital in Balls is part of the name.
    registry.Register<SpinBall>("SpinBall")
        .Field("target", &SpinBall::target)
        .Field("speed", &SpinBall::speed)
        .Field("Balls", &SpinBall::Balls)
        .Field("center", &SpinBall::center)
        .Field("radius", &SpinBall::radius);
    // Each pointer has to stay beside its own string; the compiler does not compare the two.
    registry.Register<ThrowBall>("ThrowBall")
        .Field("markerHeight", &ThrowBall::markerHeight)
        .Field("effect", &ThrowBall::effect)
        .Field("rb", &ThrowBall::rb);
}

}  // namespace game
