/*
 * Runs a worker's trips as a chain in which each stage starts the next. GoToWork opens a round,
 * arrival sets _PosEnd so that Update fills the bar and calls GoBack, and arrival at the store
 * calls Deliver and sets the rest timer that leads to GoToWork again. Walks and the rest remember
 * the value of round_ they were scheduled under, so raising it in StopRound cuts off whatever is
 * still pending. CampLvUp must run before GoToWork, which relies on hasPoints_.
 */
#include "game/camp/Worker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/TweenCreators.h"
#include "engine/tween/Tweens.h"
#include "game/camp/CampingManager.h"
#include "game/camp/FloatingReward.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/TimerExtensions.h"
#include "game/data/GameData.h"

namespace game {

namespace {

// Adds in 64 bits and clamps to 0..INT_MAX, so a full stock stays full instead of wrapping
// negative: 2147483647 + 5 gives 2147483647.
int AddHeld(int stock, int amount) {
    const long long sum = static_cast<long long>(stock) + amount;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

void Trigger(const engine::Ref<engine::Animator>& anim, const char* name) {
    if (engine::Animator* const animator = anim.Get()) {
        animator->SetTrigger(name);
    }
}

}  // namespace

void Worker::Awake() {
    _anim = gameObject().GetComponentInChildren<engine::Animator>();
    _goldProgress = 0.f;
    ShowBar(0.f);
    if (carryObj) {
        carryObj->SetActive(false);
    }
    Messenger::AddListener(GameDefine::Listener::GameReset, this, &Worker::GameReset);
    Messenger::AddListener(GameDefine::Listener::CampLvUp, this, &Worker::CampLvUp);
}

void Worker::Start() {
    // The camp's own "CampLvUp" may have gone out before this worker listened.
    CampLvUp();
    GoToWork();
}

void Worker::OnDestroy() {
    Messenger::RemoveListener(GameDefine::Listener::GameReset, this, &Worker::GameReset);
    Messenger::RemoveListener(GameDefine::Listener::CampLvUp, this, &Worker::CampLvUp);
}

// Without a camp or either point, hasPoints_ turns false and the old positions stay but go unused
// by GoToWork. A walk under way keeps the goal it captured; new points count from the next WalkTo.
void Worker::CampLvUp() {
    const CampingManager* const camp = CampingManager::Existing();
    const auto work = camp ? camp->WorkPoint(isWaste, GameData::CampLv) : std::nullopt;
    const auto store = camp ? camp->StorePoint(isWaste, GameData::CampLv) : std::nullopt;
    hasPoints_ = work && store;
    if (hasPoints_) {
        posTarget = *work;
        posBack = *store;
    }
}

void Worker::GameReset() {
    GoToWork();
}

void Worker::StopRound() {
    // Raised before the tweens are killed, so a callback that still runs finds a different number
    // and returns. The rest timer is not cancelled here and depends on this check alone.
    ++round_;
    _PosEnd = false;
    engine::Tweens().Kill(transform());
    engine::Tweens().Kill(gameObject());
}

template <class Arrived>
void Worker::WalkTo(const glm::vec3& point, float seconds, Arrived arrived) {
    const glm::vec3 here = transform().position();
    // The arguments are x then z because yaw 0 faces +z: an offset of (3, 3) gives 45 degrees, and
    // (3, 0) gives 90.
    const float yaw = glm::degrees(std::atan2(point.x - here.x, point.z - here.z));
    const engine::Ref<Worker> self(this);
    const int round = round_;
    // Keeps the worker's own height, so a marker placed higher or lower does not lift or sink it.
    const glm::vec3 goal(point.x, here.y, point.z);
    // Up to 0.2 s either way keeps workers from moving in step; the 3 s walk takes 2.8 to 3.2 s.
    const float walk = seconds + engine::Random::Range(-0.2f, 0.2f);
    engine::DoRotate(transform(), {0.f, yaw, 0.f}, kTurnSeconds)
        .SetLink(gameObject())
        .OnComplete([self, round, goal, walk, arrived] {
            if (!self || self->round_ != round) {
                return;
            }
            Trigger(self->_anim, "Run");
            engine::DoMove(self->transform(), goal, walk)
                .SetEase(engine::Ease::Linear)
                .SetLink(self->gameObject())
                .OnComplete([self, round, arrived] {
                    if (self && self->round_ == round) {
                        arrived(*self);
                    }
                });
        });
}

void Worker::GoToWork() {
    StopRound();
    ShowBar(0.f);
    _goldProgress = 0.f;
    if (carryObj) {
        carryObj->SetActive(false);
    }
    if (!hasPoints_) {
        Trigger(_anim, "Idle");
        return;
    }
    WalkTo(posTarget, kToWorkSeconds, [](Worker& worker) {
        Trigger(worker._anim, "Idle");
        // From here Update takes over and fills the bar.
        worker._PosEnd = true;
    });
}

void Worker::Update() {
    if (!_PosEnd) {
        return;
    }
    _goldProgress = std::min(_goldProgress + engine::Time::deltaTime() * kWorkRate, 1.f);
    ShowBar(_goldProgress);
    if (_goldProgress >= 1.f) {
        // Cleared before leaving, since GoBack does not do it and Update would otherwise call
        // GoBack again next frame.
        _PosEnd = false;
        GoBack();
    }
}

void Worker::LateUpdate() {
    const engine::Camera* const camera = engine::Camera::main();
    if (camera && workerBar && workerBar->activeSelf()) {
        workerBar->transform().SetRotation(camera->transform().rotation());
    }
}

// Carries on the current round without StopRound, so one number covers the trip from GoToWork to
// the end of the rest.
void Worker::GoBack() {
    if (workerBar) {
        workerBar->SetActive(false);
    }
    Trigger(_anim, "WorkerRun");
    if (carryObj) {
        carryObj->SetActive(true);
    }
    WalkTo(posBack, kToStoreSeconds, [](Worker& worker) {
        Trigger(worker._anim, "Idle");
        worker.Deliver();
        if (worker.carryObj) {
            worker.carryObj->SetActive(false);
        }
        const engine::Ref<Worker> self(&worker);
        const int round = worker.round_;
        TimerExtensions::AttachTimer(worker, kRestSeconds, [self, round] {
            if (self && self->round_ == round) {
                self->GoToWork();
            }
        });
    });
}

// Adds CampLv units to one stock and to CampGold, and saves both at once: at level 3 a food worker
// brings 3 food and 3 gold. The stocks grow whether or not the camp window is open; only the icons
// depend on it.
void Worker::Deliver() {
    const int amount = GameData::CampLv;
    if (isWaste) {
        GameData::Waste = AddHeld(GameData::Waste, amount);
        engine::PlayerPrefs::SetInt("Waste", GameData::Waste);
    } else {
        GameData::Food = AddHeld(GameData::Food, amount);
        engine::PlayerPrefs::SetInt("Food", GameData::Food);
    }
    GameData::CampGold = AddHeld(GameData::CampGold, amount);
    engine::PlayerPrefs::SetInt("CampGold", GameData::CampGold);

    const CampingManager* const camp = CampingManager::Existing();
    if (!camp || !camp->isInCampWin) {
        return;
    }
    AddResAnim("Coin");
    const engine::Ref<Worker> self(this);
    // A string literal lives as long as the program, so the delayed callback can hold the bare
    // pointer.
    const char* const second = isWaste ? "WasteIcon" : "FoodIcon";
    TimerExtensions::AttachTimer(*this, kSecondRewardDelay, [self, second] {
        if (self) {
            self->AddResAnim(second);
        }
    });
}

void Worker::AddResAnim(const char* type) const {
    // The qualifier is needed because the member of the same name hides the free function.
    game::AddResAnim(type, GameData::CampLv);
}

void Worker::ShowBar(float fill) const {
    if (workerBar) {
        // Switched on here because GoBack hides the bar for the way to the store.
        workerBar->SetActive(true);
    }
    if (engine::Transform* const bar = barFill.Get()) {
        glm::vec3 scale = bar->localScale();
        scale.x = fill;
        bar->SetLocalScale(scale);
    }
}

}  // namespace game
