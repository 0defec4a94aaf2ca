#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CharacterState;

// Sits on a squad member's animated model: turns the attack animation's "OnAttack" event into a
// volley of the bound unit and keeps the weapon models of the hand and their muzzles.
class CharacterAnimEvent final : public engine::Component {
public:
    static constexpr std::string_view kAttackEvent = "OnAttack";

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnAnimationEvent(std::string_view name) override;

    // Binds the unit; the volley leaves from the default muzzle until a weapon changes it.
    void Init(CharacterState& state);
    // Shows the weapon model of id (1, 3, 5, 6) with its muzzle; 2 and 4 show none and fire
    // from the default muzzle. Only while the model is shown.
    void ChangeWeapon(int id);
    void OnAttack();

    // "LevelUp": the weapon again at player levels 3 and 6.
    void LevelUp();
    // "GameReset": the model's own weapon back in the hand.
    void GameReset();

    engine::Ref<CharacterState> characterState;
    engine::Ref<engine::Transform> firePoint;
    engine::Ref<engine::GameObject> weapon01;
    engine::Ref<engine::GameObject> weapon03;
    engine::Ref<engine::GameObject> weapon05;
    engine::Ref<engine::GameObject> weapon06;
    engine::Ref<engine::Transform> firePoint01;
    engine::Ref<engine::Transform> firePoint03;
    engine::Ref<engine::Transform> firePoint05;
    engine::Ref<engine::Transform> firePoint06;
    engine::Ref<engine::GameObject> originWp;
    engine::Ref<engine::Transform> Handl;
    engine::Ref<engine::Transform> curFirePos;
    bool isBindEvent = false;

private:
    void FindParts();
    void HideWeapons() const;
    void ApplyCurrentWeapon();
    void Unsubscribe();

    bool subscribed_ = false;
};

}  // namespace game
