#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SoundDefine.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class TextMesh;
}  // namespace engine

namespace game {

// A simple enemy figure on the road: a hit-point counter, kills any squad member it touches,
// loses one point per bullet and drops gold when it falls.
class EnemyTool final : public engine::Component {
public:
    static constexpr int kGold = 5;
    static constexpr float kHideDelay = 2.f;
    static constexpr int kHitSound = SoundDefine::Click;

    void Start() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Hit(int damage);

    int Hp() const { return hp; }
    // Stores max(value, 0) and shows it on the label.
    void SetHp(int value);

    engine::Ref<engine::TextMesh> textNum;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::CapsuleCollider> col;
    bool IsIdleFight = false;
    int InitHp = 1;

private:
    int hp = 0;
};

}  // namespace game
