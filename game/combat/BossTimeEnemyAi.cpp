/*
 * Walks a boss-fight monster along its forward axis until a contact or the "BossDead" message ends
 * it. Awake subscribes and OnDestroy unsubscribes, so a monster that is merely disabled keeps its
 * listener. OnEnable clears move, so after each activation it stands still until move is set
 * again.
 */
#include "game/combat/BossTimeEnemyAi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/NavMeshAgent.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/EnemyTargets.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/squad/CharacterState.h"

namespace game {

namespace {

constexpr float kWalkFactor = 0.5f;

}  // namespace

void BossTimeEnemyAi::Awake() {
    navMeshAgent = gameObject().GetComponent<engine::NavMeshAgent>();
    Messenger::AddListener(GameDefine::Listener::BossDead, this, &BossTimeEnemyAi::OnBossDead);
    EnemyAi::Awake();
}

void BossTimeEnemyAi::OnEnable() {
    _isSet = false;
    move = false;
}

void BossTimeEnemyAi::OnDestroy() {
    Messenger::RemoveListener(GameDefine::Listener::BossDead, this, &BossTimeEnemyAi::OnBossDead);
}

void BossTimeEnemyAi::Update() {
    // The health test keeps a dead monster from walking on.
    if (!move || isRange || !characterState || characterState->characterData.CurHp() <= 0) {
        return;
    }
    engine::Transform& self = transform();
    // A moveSpeed of 3 gives 1.5 units per second.
    self.Translate(self.forward() * (moveSpeed * kWalkFactor * engine::Time::deltaTime()));
}

void BossTimeEnemyAi::OnTriggerEnter(engine::Collider& other) {
    // A dead monster's later contacts are ignored, so it cannot trade a second hit or be removed
    // twice through here.
    if (!characterState || characterState->characterData.CurHp() <= 0) {
        return;
    }
    if (other.gameObject().CompareTag("BossTimeEnd")) {
        if (auto* const volume = gameObject().GetComponent<engine::CapsuleCollider>()) {
            // The volume goes off before the kill so that the body makes no more contacts.
            volume->SetEnabled(false);
        }
        characterState->Kill(false);
    } else if (IsSquadMember(other)) {
        TradeHit(other);
    } else {
        // Any other contact must leave here, or touching scenery would take a living monster off
        // the manager's list.
        return;
    }
    EnemyManager::Instance().RemoveBossTimeEnemy(&gameObject());
}

void BossTimeEnemyAi::SetNavSpeed(float speed) {
    if (engine::NavMeshAgent* const agent = navMeshAgent.Get()) {
        agent->speed = speed;
    }
}

void BossTimeEnemyAi::OnBossDead() {
    if (CharacterState* const unit = characterState.Get()) {
        unit->Kill(false);
    }
}

void BossTimeEnemyAi::SetInvincible(bool invicible) {
    if (CharacterState* const unit = characterState.Get()) {
        unit->isInvincible = invicible;
    }
}

}  // namespace game
