/*
 * Keeps the size of the player's squad and turns it into visible members: a leader unit and a set
 * of followers created once, then shown, hidden or revived. _playerTeamHp is the shared total;
 * gates and the start of a run change it through UpdateSoldiersCountNew, losses through
 * PlayerHpUpdate, which also decides between win and defeat. Start must have built the follower
 * lists before a count can be displayed. Experience runs beside this, raising the player level and
 * broadcasting the levels gained, while the frame updates maintain the label, the magnet effect
 * and the fallen leader's model.
 */
#include "game/squad/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Prefab.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/core/FloatingText.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/core/Pulse.h"
#include "game/core/SimpleFactory.h"
#include "game/core/TimerExtensions.h"
#include "game/data/GameData.h"
#include "game/data/SoldierPos.h"
#include "game/data/StoredValues.h"
#include "game/flow/GameManager.h"
#include "game/services/Analytics.h"
#include "game/squad/CharacterState.h"
#include "game/track/RoadManager.h"
#include "game/ui/UIPanelManager.h"

namespace game {

namespace {

// UpdateSoldiersCountNew compares gate signs with these exactly; an unknown sign leaves the
// computed size equal to the current one.
constexpr std::string_view kPlus = "+";
constexpr std::string_view kMinus = "-";
constexpr std::string_view kTimes = "X";
constexpr std::string_view kDivide = "÷";

void Shake() {
    GameManager::Instance().MoblieShake(engine::HapticType::kSuccess);
}

// Size and rate sums are done in 64 bits, and this brings them back to int by saturating instead
// of wrapping.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

PlayerController* PlayerController::Instance() {
    return _instance.Get();
}

void PlayerController::Awake() {
    if (!_instance) {
        _instance = this;
    }
    controller = true;
    // The locator may be called after this component is gone, so it holds a Ref and returns no
    // position once that Ref is empty.
    SimpleFactory::SetLeaderLocator([self = engine::Ref<PlayerController>(this)]() {
        std::optional<glm::vec3> where;
        if (self) {
            where = self->characterState ? self->characterState->transform().position()
                                         : self->transform().position();
        }
        return where;
    });
}

void PlayerController::OnDestroy() {
    if (_instance == this) {
        _instance.Reset();
    }
}

void PlayerController::Start() {
    if (!characterState) {
        spdlog::error("PlayerController: no leader unit on \"{}\"", gameObject().name());
    } else if (characterState->transform().childCount() > 0) {
        // The leader's first child is taken as its model; ShowSquadSize reads its active state and
        // FixedUpdate moves it.
        playerModel = &characterState->transform().GetChild(0)->gameObject();
    }
    if (engine::Transform* const label = soldierNumCanvas()) {
        label->SetLocalScale(glm::vec3(kLabelScale));
        glm::vec3 position = label->localPosition();
        position.y = kLabelHeight;
        label->SetLocalPosition(position);
    }
    invincibleTime = kSetupInvincibleTime;
    for (const engine::Ref<engine::GameObject>& effect : {shieldObj, screenClearObj, powerX2Eff}) {
        if (effect) {
            effect->SetActive(false);
        }
    }
    shieldVal = 0;
    curRoud = round;
    // The followers must exist before the formation and level steps below, which walk the lists
    // filled here.
    CreateFollowers();
    _playerTeamHp = characterState ? characterState->characterData.CurHp() : 1;
    PlaceFollowersInFormation();
    UpdateSoldiersCountForLevel(GameData::SoldierLv);
    // The stored choice is sent as owned because ModelGroupNew ignores a selection that is not.
    Messenger::Broadcast<int, bool>(GameDefine::Listener::SkinSelect2,
                                    ReadStoredInt(GameDefine::SkinSelectIndex), true);
}

void PlayerController::CreateFollowers() {
    if (!soldier) {
        spdlog::error("PlayerController: no soldier template; the squad has no followers");
        return;
    }
    if (!soldierGroup) {
        spdlog::error("PlayerController: no soldierGroup; the squad has no followers");
        return;
    }
    targetSub.reserve(kFollowerCount);
    followerStates_.reserve(kFollowerCount);
    for (int i = 0; i < kFollowerCount; ++i) {
        engine::GameObject& follower = engine::Instantiate(*soldier, soldierGroup.Get());
        follower.transform().SetLocalPosition(glm::vec3(0.f));
        follower.SetActive(false);
        targetSub.emplace_back(&follower);
        // The state is stored even when null, so that followerStates_[i] keeps belonging to
        // targetSub[i].
        followerStates_.emplace_back(follower.GetComponent<CharacterState>());
        if (!followerStates_.back()) {
            spdlog::error("PlayerController: the soldier template \"{}\" has no CharacterState",
                          soldier->path());
        }
    }
}

void PlayerController::PlaceFollowersInFormation() {
    const auto& slots = GamePlay::SoldierPos_AutoCreator::Pos;
    for (std::size_t i = 0; i < targetSub.size() && i < slots.size(); ++i) {
        CharacterState* const unit = Follower(i);
        if (!unit || unit->isDie()) {
            continue;
        }
        targetSub[i]->transform().SetLocalPosition(slots[i]);
        // This has to follow the move, since it records the position a revival returns to.
        unit->SaveThePos();
    }
}

CharacterState* PlayerController::Follower(std::size_t index) const {
    // Callers must test the result: it is null for an index past the list as well as for a
    // follower without a unit.
    return index < followerStates_.size() ? followerStates_[index].Get() : nullptr;
}

engine::Transform* PlayerController::soldierNumCanvas() {
    return _soldierNumCanvas.Get();
}

void PlayerController::SetSoldierNumCanvas(engine::Transform* canvas) {
    _soldierNumCanvas = canvas;
}

// --- squad size ------------------------------------------------------------------------------

void PlayerController::UpdateSoldiersCountNew(std::string_view sign, int addNum, bool stopAnim,
                                              bool /*isAd*/) {
    // t keeps the old size to the end for the popup's difference, while n carries the result
    // unclamped. A squad of 5 becomes 15 at "X" 3 and 2 at "÷" 2, as 2.5 rounds to the even
    // number.
    const std::int64_t t = _playerTeamHp;
    std::int64_t n = t;
    bool addEffect = false;
    bool smallSquad = false;
    if (sign == kPlus) {
        n = t + addNum;
        addEffect = t < kAddEffLimit;
    } else if (sign == kTimes) {
        n = t * addNum;
        addEffect = t < kAddEffLimit;
    } else if (sign == kMinus) {
        n = t - addNum;
        if (n >= 1) {
            Shake();
        }
        // Marks a loss that would have emptied the squad: 3 minus 5 gives -2, which the clamp
        // below lifts back to 1.
        smallSquad = n <= 0;
    } else if (sign == kDivide) {
        if (addNum == 0) {
            spdlog::error("PlayerController: a \"÷\" gate of 0 leaves the squad as it is");
        } else {
            // Rounds halves to even (the default rounding mode).
            n = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(t) / addNum));
        }
        if (addNum > 1) {
            Shake();
        }
        // Division cannot remove the last member: 1 ÷ 3 rounds to 0 and is raised to 1.
        if (n < 1) {
            n = 1;
            smallSquad = true;
        }
    }
    // The rate is given the size before the team limit applies, so a result above the limit counts
    // in full.
    UpdateAddReduceRate(ClampToInt(n), smallSquad);
    // The upper limit is read before ShowSquadSize can revive the leader, so it reflects who
    // stands at the moment of the change.
    _playerTeamHp = static_cast<int>(std::clamp<std::int64_t>(n, 1, MostMembersStanding()));
    ShowSquadSize(_playerTeamHp, addEffect, stopAnim);
    // Uses the clamped size, so the popup shows the members really gained or lost and stays away
    // when the limit swallows the whole change.
    ShowCountChange(_playerTeamHp - static_cast<int>(t));
}

void PlayerController::ShowCountChange(int change) {
    engine::Transform* const label = soldierNumCanvas();
    if (change == 0 || !label) {
        return;
    }
    Pulse(*label, kCountPulse);
    if (!countPopup) {
        return;
    }
    engine::GameObject* const popup =
        PoolManager::SpawnObject(countPopup, label->position(), glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!popup) {
        return;
    }
    // Parenting makes the popup travel with the squad. The local scale is set afterwards because
    // it is relative to the new parent.
    popup->transform().SetParent(&transform());
    popup->transform().SetLocalScale(glm::vec3(kLabelScale));
    if (auto* const text = popup->GetComponentInChildren<engine::TextMesh>()) {
        // A typographic minus, as wide as the plus.
        text->SetText((change > 0 ? "+" : "\u2212") + std::to_string(std::abs(change)));
        text->color = change > 0 ? kCountUpColor : kCountDownColor;
    }
    RiseAndFade(*popup, glm::vec3(0.f, kCountPopupRise, 0.f), kCountPopupTime);
}

void PlayerController::UpdateAddReduceRate(int n, bool smallSquad) {
    const std::int64_t size = n;
    std::int64_t change = 0;
    bool banded = false;
    if (!smallSquad && size >= kLargeSquad) {
        // The bigger the squad, the stronger the pull downwards: a size of 30 in this band gives
        // 30 - 90 = -60.
        change = 30 - 3 * size;
        banded = true;
    } else if (!smallSquad && size >= kMediumSquad) {
        // The milder slope: a size of 15 in this band gives 20 - 30 = -10.
        change = 20 - 2 * size;
        banded = true;
    }
    if (banded) {
        // The change is added to the current rate, so successive results in these bands accumulate
        // until a smaller size resets it.
        GameData::AddReduceRate = ClampToInt(GameData::AddReduceRate + change);
        Analytics::AdjustEvent(kLargeSquadEvent, GameData::Level);
        return;
    }
    // The event is chosen from the old rate, so this must stay ahead of the reset below;
    // afterwards the rate would equal doorChangeRate and the comparison could not be true.
    Analytics::AdjustEvent(
        GameData::AddReduceRate < GameDefine::doorChangeRate ? kSmallSquadEvent : kLargeSquadEvent,
        GameData::Level);
    GameData::AddReduceRate = GameDefine::doorChangeRate;
}

bool PlayerController::LeaderStands() const {
    return characterState && !characterState->isDie();
}

int PlayerController::MostMembersStanding() const {
    return LeaderStands() ? kMaxTeamHp : kFollowerCount;
}

void PlayerController::ShowSquadSize(int n, bool addEffect, bool stopAnim) {
    // Only this exact size brings the leader back, and only while its model is hidden.
    // ResurrectionPlayer then replaces the run and attack triggers of the other branch.
    if (n == kLeaderReviveSize && playerModel && !playerModel->activeSelf()) {
        ResurrectionPlayer();
    } else if (!stopAnim && characterState) {
        Trigger(*characterState, "Run");
        TriggerAttack(*characterState);
    }
    // After a revival the leader takes one of the n places, so the count is the members standing.
    const int k = std::max(0, LeaderStands() ? n - 1 : n);
    // With the leader standing, a size of 6 means 5 followers and round2, while 7 means 6
    // followers and round3; no followers gives round.
    curRoud = k < 1 ? round : (k <= 5 ? round2 : round3);
    for (std::size_t i = 0; i < targetSub.size(); ++i) {
        if (!targetSub[i]) {
            continue;
        }
        if (static_cast<int>(i) >= k) {
            targetSub[i]->SetActive(false);
            continue;
        }
        CharacterState* const unit = Follower(i);
        if (unit && unit->isDie()) {
            // Passing false keeps the revival from adding to the team total, which already holds
            // the new size.
            unit->Resurrection(false);
        } else {
            targetSub[i]->SetActive(true);
            if (!stopAnim && unit) {
                Trigger(*unit, "Run");
                TriggerAttack(*unit);
            }
        }
        if (addEffect && unit && unit->addEff) {
            unit->addEff->Play();
        }
    }
}

void PlayerController::UpdateSoldiersCountForLevel(int lv) {
    // At level 0 the followers stay hidden, as CreateFollowers left them.
    if (lv <= 0) {
        return;
    }
    for (std::size_t i = 0; i < targetSub.size(); ++i) {
        if (!targetSub[i]) {
            continue;
        }
        targetSub[i]->SetActive(static_cast<int>(i) < lv);
        if (CharacterState* const unit = Follower(i); unit && unit->addEff) {
            unit->addEff->Play();
        }
    }
}

void PlayerController::PlayerHpUpdate(int addNum, bool /*isBossHit*/, bool isPlayer) {
    // After a defeat the total is 0, so later losses stop here and cannot schedule the fail panel
    // again.
    if (_playerTeamHp <= 0) {
        return;
    }
    _playerTeamHp += addNum;
    GameManager& gm = GameManager::Instance();
    // Only the leader's fall marks the squad's fallen leader; a follower's loss must not clear
    // it while the leader's body is still drifting back.
    if (addNum < 0 && gm.GameState != GameState::gameObsTime && isPlayer) {
        _playerDie = true;
    }
    if (_playerTeamHp > 0) {
        return;
    }
    // Running out of members during gameObsTime ends the run as a win; in other states it is a
    // defeat.
    if (gm.GameState == GameState::gameObsTime) {
        SquadWonInObsTime();
    } else {
        SquadDefeated();
    }
}

void PlayerController::SquadWonInObsTime() {
    // The total that led here is 0 or less, and RefreshLabel would display it, so one member is
    // put back.
    _playerTeamHp = 1;
    GameManager& gm = GameManager::Instance();
    gm.GameState = GameState::gameWin;
    TriggerAll("Null");
    TriggerAll("Win");
    gm.GameWinHandle();
}

void PlayerController::SquadDefeated() {
    _playerTeamHp = 0;
    // The state changes before the panel's delay starts, so code that checks for gameOver, such as
    // CharacterStateAI::Hit, already sees the loss while the panel is pending.
    GameManager::Instance().GameState = GameState::gameOver;
    TriggerAll("Die");
    TriggerAll("Null");
    TimerExtensions::AttachTimer(*this, kFailPanelDelay, [this] { OpenFailPanel(); });
}

void PlayerController::OpenFailPanel() const {
    const UIPanelType panel = GameManager::Instance().isInfinity ? UIPanelType::InfinityFailPanel
                                                                 : UIPanelType::FailPanel;
    UIPanelManager::PushPanel(panel, UIPanelLayer::Middle_1);
}

void PlayerController::StartGame() {
    if (characterState) {
        Trigger(*characterState, "Run");
        TriggerAttack(*characterState);
    }
    if (GameData::SoldierLv > 0) {
        // A total of 1 with a SoldierLv of 2 becomes 3, the team limit permitting. This call also
        // starts the animations of the followers it shows, so the loop below is needed only
        // without starting soldiers.
        UpdateSoldiersCountNew(kPlus, GameData::SoldierLv, false, false);
        return;
    }
    for (std::size_t i = 0; i < followerStates_.size(); ++i) {
        CharacterState* const unit = Follower(i);
        // Hidden followers have no active animator, so the triggers are kept from them.
        if (unit && unit->anim && unit->anim->isActiveAndEnabled()) {
            Trigger(*unit, "Run");
            TriggerAttack(*unit);
        }
    }
}

// --- experience ------------------------------------------------------------------------------

float PlayerController::GetTheExpPro() const {
    // Guards the division; a requirement not yet set reads as no progress.
    if (GameData::LevelUpNeedExp <= 0) {
        return 0.f;
    }
    return static_cast<float>(_playerExp) / static_cast<float>(GameData::LevelUpNeedExp);
}

void PlayerController::SetPlayerExp(int value) {
    _playerExp = value;
    int need = GameData::LevelUpNeedExp;
    if (need <= 0) {
        // A requirement of nothing would level up forever.
        need = GameData::PlayerLevel * GameData::PlayerLevel * 5 + 5;
        spdlog::error("PlayerController: LevelUpNeedExp {} is not positive; using {}",
                      GameData::LevelUpNeedExp, need);
        GameData::LevelUpNeedExp = need;
    }
    int gained = 0;
    // The requirement stays fixed during the loop: with 10 needed, a value of 25 gains two levels
    // and leaves 5.
    while (_playerExp >= need) {
        _playerExp -= need;
        ++GameData::PlayerLevel;
        ++gained;
    }
    if (gained == 0) {
        return;
    }
    // The next requirement grows with the square of the level: reaching level 3 sets 3 * 3 * 5 + 5
    // = 50.
    GameData::LevelUpNeedExp = GameData::PlayerLevel * GameData::PlayerLevel * 5 + 5;
    // Listeners such as ModelGroup read GameData::PlayerLevel, so they are told only after it is
    // updated. The total is tested before each broadcast, and a squad at 0 gets none.
    for (int i = 0; i < gained && _playerTeamHp > 0; ++i) {
        Messenger::Broadcast(GameDefine::Listener::LevelUp);
    }
}

// --- every frame -----------------------------------------------------------------------------

void PlayerController::Update() {
    if (invincibleTime > 0.f) {
        invincibleTime -= engine::Time::deltaTime();
    }
    const GameManager& gm = GameManager::Instance();
    // Switches the effect only when it differs from the buff, not on every frame.
    if (magnetEff && magnetEff->activeSelf() != gm.magnetBuff) {
        magnetEff->SetActive(gm.magnetBuff);
    }
    RefreshLabel();
}

void PlayerController::RefreshLabel() {
    if (!soldierNum) {
        return;
    }
    // Before the run the total does not yet include the starting soldiers, which StartGame adds,
    // so the label counts them plus the leader.
    const int number = GameManager::Instance().GameState == GameState::gameReady
                           ? GameData::SoldierLv + 1
                           : _playerTeamHp;
    // The last number shown is remembered so that the text is rebuilt only on a change.
    if (number != shownLabelNumber_) {
        shownLabelNumber_ = number;
        soldierNum->SetText(std::to_string(number));
    }
}

void PlayerController::FixedUpdate() {
    if (!_playerDie || !playerModel || RoadManager::Instance().bossTime) {
        return;
    }
    engine::Transform& model = playerModel->transform();
    const float step =
        static_cast<float>(GameManager::Instance().fowardSpeed) * engine::Time::deltaTime();
    // Moves the model against its own forward direction at the run's speed, so it drops behind the
    // squad. ResurrectionPlayer later undoes this offset.
    model.Translate(-model.forward() * step);
}

// --- revival ---------------------------------------------------------------------------------

void PlayerController::Resurrection() {
    if (screenClearObj) {
        screenClearObj->SetActive(true);
    }
    // Set directly because PlayerHpUpdate ignores changes while the total is 0.
    _playerTeamHp = 1;
    TimerExtensions::AttachTimer(*this, kBlastDelay, [this] { BlastAround(); });
    TimerExtensions::AttachTimer(*this, kBlastHideDelay, [this] {
        // Tested again because the effect may be gone by the time the timer fires.
        if (screenClearObj) {
            screenClearObj->SetActive(false);
        }
    });
}

void PlayerController::ResurrectionPlayer() {
    // Clearing the flag stops FixedUpdate from dragging the model away again after its position is
    // reset.
    _playerDie = false;
    if (playerModel) {
        playerModel->transform().SetLocalPosition(glm::vec3(0.f));
        playerModel->SetActive(true);
    }
    if (characterState) {
        characterState->ResurrectionPlayer();
    }
}

}  // namespace game
