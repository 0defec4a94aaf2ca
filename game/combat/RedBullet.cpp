/*
 * Takes over the shot's values unchanged and, on contact, passes its damage to the probe of the
 * object it touched, then releases itself.
 */
#include "game/combat/RedBullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/squad/PlayerOnTrigger.h"

namespace game {

void RedBullet::InitDir(float speedValue, const glm::vec3& dirValue, float disValue,
                        int damageValue, std::string_view tag,
                        const SkillParamData& skillParamData) {
    CopyShot(speedValue, dirValue, disValue, damageValue, tag, skillParamData);
}

void RedBullet::OnTriggerEnterX(engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    if (!object.CompareTag("Player") && !object.CompareTag(targetTag)) {
        return;
    }
    // An object with a matching tag but no probe neither takes damage nor ends the shot.
    PlayerOnTrigger* const probe = object.GetComponent<PlayerOnTrigger>();
    if (!probe) {
        return;
    }
    probe->Hit(damage);
    OnRelease();
}

}  // namespace game
