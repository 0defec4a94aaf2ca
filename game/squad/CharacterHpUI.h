#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Prefab;
class TextMesh;
class Transform;
}  // namespace engine

namespace game {

class CharacterData;

// The health bar over an enemy (a thin bar whose fill is drawn by scaling, shown for a while
// after each hit), or the hit-point number of a boss with floating damage numbers.
class CharacterHpUI : public engine::Component {
public:
    static constexpr float kShowTime = 1.5f;
    static constexpr glm::vec3 kDamageNumScale{0.25f, 0.25f, 1.f};
    static constexpr float kDamageNumRise = 0.001f;
    static constexpr float kDamageNumTime = 1.2f;
    static constexpr float kDamageNumPhaseStep = 0.25f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // After a hit of `damage`; a missing record or negative hit points are ignored.
    void UpdateHp(const CharacterData* characterData, int damage);
    // The unit died: the number hides, a shown bar empties.
    void Kill();
    // A floating "-damage" number from the pool, drifting up and swaying.
    void DamageAnim(int damage);

    // 0..1: the part of the bar filled.
    float fillAmount() const { return fill_; }
    void SetFillAmount(float amount);

    // The bar's fill; its local X scale is the fill.
    engine::Ref<engine::Transform> hp_img;
    // The bar.
    engine::Ref<engine::GameObject> hpObj;
    engine::Ref<engine::TextMesh> hpText;
    bool isBoss = false;
    // Seconds the bar stays visible.
    float gap = 0.f;
    // The floating damage number's template.
    const engine::Prefab* damageNum = nullptr;

private:
    float fill_ = 1.f;
    float fullScaleX_ = 1.f;
    float fullLocalX_ = 0.f;
    int shownNumber_ = -1;
};

}  // namespace game
