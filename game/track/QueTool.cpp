/*
 * Spins a pickup and turns the leader's touch into one reward. OnTriggerEnter asks SkillManager
 * for a skill, then broadcasts its id or, if there is none, adds and saves gold; either way the
 * pickup is deactivated.
 */
#include "game/track/QueTool.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"

namespace game {

void QueTool::Update() {
    engine::Transform& self = transform();
    // Because of the half factor, an angle of 180 gives 90 degrees per second.
    const float degrees = angle * 0.5f * engine::Time::deltaTime();
    self.SetLocalRotation(self.localRotation() *
                          glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)));
}

void QueTool::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) {
        return;
    }
    const int skill = SkillManager::Instance().RandomGetTheSkill();
    // -1 is the answer when no skill can be raised, so it must not be broadcast as an id.
    if (skill == -1) {
        GameData::AddGold(kGoldWhenAllMax);
        GameData::SaveGold();
    } else {
        Messenger::Broadcast(GameDefine::Listener::PlayerSkillLevelUp, skill);
    }
    gameObject().SetActive(false);
}

}  // namespace game
