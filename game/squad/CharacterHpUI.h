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
// after each hit), or the bar and hit-point number of a boss with floating damage numbers.
// Damage numbers come from the pool at most every kDamageNumInterval seconds, alternately left
// and right of the number, and rise and fade; hits in between add up into the next number, so
// that a squad's volley never piles into a smear.
class CharacterHpUI final : public engine::Component {
public:
    static constexpr float kShowTime = 1.5f;
    static constexpr glm::vec3 kDamageNumScale{0.25f, 0.25f, 1.f};
    // In the health bar's parent's units (a boss is scaled several times).
    static constexpr float kDamageNumRise = 0.5f;
    static constexpr float kDamageNumSide = 0.3f;
    static constexpr float kDamageNumTime = 1.2f;
    static constexpr float kDamageNumInterval = 0.25f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // After a hit of `damage`; a missing record or negative hit points are ignored.
    void UpdateHp(const CharacterData* characterData, int damage);
    // The unit died: the number hides, a shown bar empties.
    void Kill();
    // A floating "-damage" number from the pool, rising and fading; within kDamageNumInterval
    // of the last one the damage waits for the next.
    void DamageAnim(int damage);
    // Damage waiting to be shown.
    int pendingDamage() const { return pendingDamage_; }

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
    int shownNumber_ = -1;
    int pendingDamage_ = 0;
    float lastNumberTime_ = -1.f;
    float nextSide_ = -1.f;

    void SpawnDamageNumber();
    void FaceCamera() const;
};

}  // namespace game
