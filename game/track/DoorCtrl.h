#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
}  // namespace engine

namespace game {

// A gate made by the road's section generator. Besides the plain operation it can turn into an
// obstacle with hit points hiding a weapon reward, carry a "?" (random skill) operation, or become
// a reward (treasure chest, shield).
class DoorCtrl final : public engine::Component {
public:
    static constexpr int kWeaponCount = 6;

    std::string addSprite = "add";
    std::string reduceSprite = "reduce";
    engine::Ref<engine::MeshRenderer> doorcolor;
    engine::Ref<engine::TextMesh> textNum;
    engine::Ref<engine::ParticleSystem> ps;
    std::string curType = "+";
    int curNum = 0;
    // Shows the obstacle hit points.
    engine::Ref<engine::TextMesh> obsTextNum;
    // The obstacle body; its hit zones carry OnTriggerCom.
    engine::Ref<engine::GameObject> obstacle;
    engine::Ref<engine::GameObject> doorGroup;
    // The spinning "?" model.
    engine::Ref<engine::GameObject> queObj;
    // Weapon models 1..6 shown inside the obstacle (index 0 is weapon 1).
    std::vector<engine::Ref<engine::GameObject>> randomTypeObj;
    // Spin speed factor of queObj.
    float angle = 180.f;
    int curRoadIndex = 0;
    // (is "?" gate, is obstacle) as Init returned them.
    std::pair<bool, bool> bools{false, false};
    // Weapon id hidden in the obstacle.
    int curObsRandom = 1;
    // Partner gate hidden when this one is taken.
    engine::Ref<engine::GameObject> nearDoor;

    int ObsHp() const { return obsHp_; }
    // Stores max(value, 0), writes the label and shows the obstacle exactly when it is not 0.
    void SetObsHp(int value);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Plain gate, or (one in five) an obstacle hiding a weapon; `bools` are the partner's
    // results, `randomWp` the partner obstacle's weapon (-1 for none). Returns (is "?" gate,
    // became obstacle).
    std::pair<bool, bool> Init(std::string_view addSign, int changeNum, int curSectionId,
                               std::pair<bool, bool> bools, int curLevelSubIndex, int randomWp,
                               engine::GameObject* nearDoor);
    // Plain gate, never an obstacle.
    void InitDoor(std::string_view addSign, int changeNum, int curLevelSubIndex);
    // Plain adding gate linked to a partner.
    void InitAddDoor(std::string_view addSign, int changeNum, int curLevelSubIndex,
                     engine::GameObject* nearDoor);
    // Obstacle only, hiding a random weapon.
    void InitObs(int obsHp, int curLevelSubIndex);
    // Turns into an obstacle hiding weapon wpId.
    void ChangeToObs(int obsHp, int wpId);
    void ObsOnTrigger();
    // The obstacle loses `damage` hit points and breaks at 0, dropping its weapon.
    void ObsOnTrigger(int damage);
    // 0: adding gate; 1: treasure chest; 2: shield; other values do nothing.
    void RandomDoorTypeReward(int randomNum);
    // Drops the hidden weapon on the road and hides the gate.
    void RandomWeaponReward();
    // "ObsHpUpdate" handler.
    void UpdateObsHp(int index, int val);

private:
    void ShowPanel(std::string_view addSign, int changeNum);
    void ShowWeaponModel(int id);
    void SetColliderEnabled(bool enabled);
    void SetActive(const engine::Ref<engine::GameObject>& object, bool active) const;

    int obsHp_ = 0;
};

}  // namespace game
