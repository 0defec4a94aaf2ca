#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// One camp worker's round: walk to the work point, work until the bar is full (about 2.4 s),
// carry the load back to the store point and deliver camp-level units of food (or waste) and
// camp gold, rest a second, and again. The bar is a strip whose fill grows along x. At camp level
// 0 there are no points and the worker stands idle.
class Worker final : public engine::Component {
public:
    static constexpr float kWorkRate = 0.4167f;  // bar per second
    static constexpr float kTurnSeconds = 0.25f;
    static constexpr float kToWorkSeconds = 3.f;
    static constexpr float kToStoreSeconds = 5.f;
    static constexpr float kRestSeconds = 1.f;
    // The food (or waste) reward shows this long after the coin.
    static constexpr float kSecondRewardDelay = 0.35f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    // The bar faces the camera whichever way the worker walks.
    void LateUpdate() override;

    // "CampLvUp": the points of the current camp level.
    void CampLvUp();
    // "GameReset": everything under way stops and the round starts again with the walk to work.
    void GameReset();
    void GoToWork();
    void GoBack();
    void Deliver();
    void AddResAnim(const char* type) const;

    bool isWaste = false;
    engine::Ref<engine::GameObject> workerBar;
    engine::Ref<engine::Transform> barFill;
    glm::vec3 posTarget{0.f};
    glm::vec3 posBack{0.f};
    engine::Ref<engine::GameObject> carryObj;

    bool hasPoints() const { return hasPoints_; }
    bool working() const { return _PosEnd; }
    float goldProgress() const { return _goldProgress; }

private:
    // Turns to face `point` on the ground, then walks there; `arrived` runs at the end unless
    // the round was restarted meanwhile.
    template <class Arrived>
    void WalkTo(const glm::vec3& point, float seconds, Arrived arrived);
    void ShowBar(float fill) const;
    void StopRound();

    engine::Ref<engine::Animator> _anim;
    float _goldProgress = 0.f;
    bool _PosEnd = false;
    bool hasPoints_ = false;
    // Raised by every restart: callbacks of an earlier round see it and do nothing.
    int round_ = 0;
};

}  // namespace game
