#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/track/HitBounce.h"

namespace engine {
class Collider;
class GameObject;
class TextMesh;
class Transform;
}  // namespace engine

namespace game {

// An obstacle wall with a hit-point counter: bullets wear it down, squad members who run into
// it die. It may hold a weapon pickup that is freed when it breaks; the freed weapon and the
// gate beside the wall then exclude each other. A money wall takes the full shot damage per
// bullet and holds no weapon.
class ObsTool final : public engine::Component {
public:
    int InitHp = 0;
    engine::Ref<engine::TextMesh> obsTextNum;
    bool isMoney = false;
    // Weapon id 1..6 held by the wall; values <= 0 become 1.
    int curObsRandom = 1;
    // Where the weapon pickup sits; it is the pickup object itself.
    engine::Ref<engine::Transform> wpPos;
    // The weapon model created inside wpPos.
    engine::Ref<engine::GameObject> wpClone;
    float hitScale = 1.2f;
    float hitDuration = 0.1f;
    // The gate beside the wall (a DoorTool).
    engine::Ref<engine::GameObject> nearObj;
    HitBounce beAttackedTweener;
    glm::vec3 originalScale{1.f};

    int ObsHp() const { return obsHp_; }
    // Stores max(value, 0) and writes the counter.
    void SetObsHp(int value);

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void InitObs(int initHp);
    void OnHit(int damage);

private:
    int obsHp_ = 0;
};

}  // namespace game
