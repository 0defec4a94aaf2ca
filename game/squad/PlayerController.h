#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "game/flow/RunParticipants.h"

namespace engine {
class Collider;
class GameObject;
class Prefab;
class TextMesh;
class Transform;
}  // namespace engine

namespace game {

class CharacterState;
class SpinBall;

// The player's squad: the leader plus a fixed stock of followers shown as the squad size allows.
// Owns the squad size, applies the gate arithmetic with its caps and the gate balance, steers the
// squad sideways from finger drags within lane limits that depend on its size, re-forms it for
// the finales, turns the run into a win or a loss when the size reaches zero, revives it, and
// drives the members' animations as a body.
class PlayerController final : public engine::Component, public SquadParticipant {
public:
    static constexpr int kFollowerCount = 34;
    // Leader + every follower: the gate cap (one less while the leader is down).
    static constexpr int kMaxTeamHp = 35;
    // Gates that add play the join effect only below this size.
    static constexpr int kAddEffLimit = 33;
    // A gate that brings the squad to exactly this size revives a fallen leader.
    static constexpr int kLeaderReviveSize = 33;
    static constexpr int kLargeSquad = 21;
    static constexpr int kMediumSquad = 11;
    static constexpr int kLargeSquadEvent = 267;
    static constexpr int kSmallSquadEvent = 268;
    // The squad-size label: small, just above the waiting squad.
    static constexpr float kLabelScale = 0.011f;
    static constexpr float kLabelHeight = 2.4f;
    static constexpr float kSetupInvincibleTime = 0.2f;
    static constexpr float kFailPanelDelay = 2.f;
    // A drag shorter than this (pixels, from the press) does not steer.
    static constexpr float kDragDeadZone = 1.f;
    static constexpr float kMagnetMinDistance = 0.1f;
    static constexpr float kBlastDelay = 0.2f;
    static constexpr float kBlastHideDelay = 1.5f;
    static constexpr int kObstacleBlastDamage = 9999;
    static constexpr float kBlastPower = 650.f;
    static constexpr float kObsSortTime = 0.5f;
    static constexpr float kCombineScale = 2.f;
    // The count change's rise (in the squad's units) and time.
    static constexpr float kCountPopupRise = 2.f;
    static constexpr float kCountPopupTime = 0.8f;
    static constexpr float kCountPulse = 1.35f;
    static constexpr engine::Color kCountUpColor{0.45f, 1.f, 0.45f, 1.f};
    static constexpr engine::Color kCountDownColor{1.f, 0.4f, 0.35f, 1.f};
    static constexpr float kCombineAtkSpeedPerMember = 3.5f;
    static constexpr float kBossCentreTime = 0.2f;
    static constexpr float kBossLineTime = 1.f;
    static constexpr float kBossEndCentreTime = 0.9f;
    static constexpr float kBossEndLineTime = 1.5f;

    // The live squad controller, or null.
    static PlayerController* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // A gate or reward: sign "+", "-", "X" or "÷" with its number. stopAnim keeps the members'
    // animations as they are; isAd has no effect.
    void UpdateSoldiersCountNew(std::string_view sign, int addNum, bool stopAnim, bool isAd);
    // Before a run: shows the first lv followers (the soldier upgrade preview).
    void UpdateSoldiersCountForLevel(int lv);
    // A member's damage report (addNum is negative for a loss).
    void PlayerHpUpdate(int addNum, bool isBossHit, bool isPlayer);
    void StartGame();

    void StopRunAnim() override;
    void StartRunAnim() override;
    void HandleAtkAnim(bool atk) override;
    // Sets the trigger of that hash on the leader and, unless isOnlyPlayer, on every shown
    // follower.
    void RefreshAtkAnim(int animInt, bool isOnlyPlayer);
    void WeaponChangeEff();
    void GameWin() override;
    void DisableRootMotion() override;
    void DisableController();
    void SetController(bool hasControl) override;

    void ObsTimeSort();
    void CombineForObsTime();
    void BossTimeSort();
    void BossTimeEndSort() override;

    // The clearing blast after a lost run: a squad of 1, every enemy and obstacle around hit.
    void Resurrection();
    void ResurrectionPlayer();

    // playerExp / LevelUpNeedExp.
    float GetTheExpPro() const;
    int playerExp() const { return _playerExp; }
    // Stores the experience and takes every level it pays for.
    void SetPlayerExp(int value);
    bool playerDie() const { return _playerDie; }
    void SetPlayerDie(bool value) { _playerDie = value; }
    int playerTeamHp() const override { return _playerTeamHp; }
    void SetPlayerTeamHp(int value) { _playerTeamHp = value; }
    engine::Transform* soldierNumCanvas() override;
    void SetSoldierNumCanvas(engine::Transform* canvas);

    glm::vec3 startPoint{0.f};
    glm::vec3 lastPoint{0.f};
    glm::vec3 startPlayer{0.f};
    glm::vec3 endPlayer{0.f};
    glm::vec2 curRoud{-2.6f, 2.6f};
    glm::vec2 round{-2.6f, 2.6f};
    glm::vec2 round2{-1.9f, 2.6f};
    glm::vec2 round3{-1.9f, 1.9f};
    // One follower soldier.
    const engine::Prefab* soldier = nullptr;
    // The "+3" / "−8" that rises over the squad when a gate changes its size.
    const engine::Prefab* countPopup = nullptr;
    engine::Ref<engine::Transform> soldierGroup;
    // The followers in creation order; index i is formation slot i.
    std::vector<engine::Ref<engine::GameObject>> targetSub;
    // The leader.
    engine::Ref<CharacterState> characterState;
    glm::vec3 magnetDetectionRange{12.f, 4.f, 14.f};
    float invincibleTime = 0.f;
    int shieldVal = 0;
    engine::Ref<engine::GameObject> shieldObj;
    engine::Ref<engine::GameObject> screenClearObj;
    engine::Ref<engine::GameObject> powerX2Eff;
    engine::Ref<engine::GameObject> magnetEff;
    bool controller = false;
    engine::Ref<engine::TextMesh> soldierNum;
    // The leader's visual (first child of the leader unit).
    engine::Ref<engine::GameObject> playerModel;
    engine::Ref<SpinBall> spinBall;
    float movePower = 1.f;

private:
    void CreateFollowers();
    void PlaceFollowersInFormation();
    // The balance of adding and reducing gates after a gate brought the squad to n.
    static void UpdateAddReduceRate(int n, bool smallSquad);
    bool LeaderStands() const;
    // A gate's cap: every follower, and the leader while it stands.
    int MostMembersStanding() const;
    void ShowSquadSize(int n, bool addEffect, bool stopAnim);
    // A gate's answer: the count label swells and the change rises over the squad.
    void ShowCountChange(int change);
    void SquadDefeated();
    void SquadWonInObsTime();
    void OpenFailPanel() const;
    void MagnetCoins();
    void Steer();
    void BlastAround();
    void RefreshLabel();
    // Centres the squad and its followers, then moves follower i to slots[i] (those past the
    // last slot keep their places).
    void SortFollowers(float centreTime, float lineTime, const std::vector<glm::vec3>& slots);
    static void Trigger(const CharacterState& unit, std::string_view trigger);
    // The skin's current attack trigger.
    static void TriggerAttack(const CharacterState& unit);
    // The trigger on the leader and on every follower (shown or not).
    void TriggerAll(std::string_view trigger) const;
    CharacterState* Follower(std::size_t index) const;

    int _playerTeamHp = 0;
    int _playerExp = 0;
    bool _playerDie = false;
    engine::Ref<engine::Transform> _soldierNumCanvas;
    std::vector<engine::Ref<CharacterState>> followerStates_;
    std::vector<engine::Collider*> overlaps_;
    int shownLabelNumber_ = -1;

    inline static engine::Ref<PlayerController> _instance;
};

}  // namespace game
