/*
 * Holds the current tutorial step as a table row and decides when the tutorial panel is pushed.
 * GameData::TutorialPro keeps the step's number and Select turns it into curSub. Lobby steps open
 * directly from OnLobbyShown, while OnRunStarted and AdvanceAndStore start waits that Update runs
 * down during gameRunning. Changing the step does not save it; StoreProgress does, and
 * AdvanceAndStore includes that call.
 */
#include "game/progression/TutorialManager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/PlayerController.h"
#include "game/ui/UIPanelManager.h"

namespace game {

namespace {

const TuturialData& Table() {
    return GameTable::tables().tuturialData;
}

}  // namespace

TutorialManager& TutorialManager::Instance() {
    return FindOrCreateInstance(_instance, "TutorialManager");
}

void TutorialManager::Awake() {
    if (DestroyIfDuplicate(*this, Instance())) {
        return;
    }
    Init();
}

void TutorialManager::Init() {
    isTraceTutorial = false;
    swipeWait_ = -1.f;
    boostDelay_ = -1.f;
    Select(GameData::TutorialPro);
}

void TutorialManager::Select(int id) {
    const std::vector<TutorialSub>& rows = Table().tutorialSubs;
    const TutorialSub* row = Table().GetTheTuById(id);
    if (!row) {
        // The first row after the id; past the last row, the completed step.
        const auto next = std::ranges::find_if(
            rows, [id](const TutorialSub& sub) { return sub.id > std::max(id, 1); });
        row = next != rows.end() ? &*next : Table().GetTheTuByType(TutorialType::Completed);
        // With rows 1, 2 and 4, id 3 goes on to row 4 and TutorialPro becomes 4. When the
        // Completed row is chosen, TutorialPro keeps its number.
        if (row && row->tutorialType != TutorialType::Completed) {
            spdlog::warn("TutorialManager: no tutorial step {}; going on with step {}", id,
                         row->id);
            GameData::TutorialPro = row->id;
        }
    }
    if (!row) {
        curSub.reset();
        return;
    }
    // Stored as a copy, so curSub does not point into the table.
    curSub = *row;
}

void TutorialManager::NextTutorial() {
    if (curSub && curSub->tutorialType == TutorialType::Completed) {
        return;
    }
    // From the step shown (a stored number past the table is already the completed step).
    const int from = curSub ? curSub->id : std::max(GameData::TutorialPro, 1);
    // The next id need not have a row, since Select passes over gaps: from step 2 this asks for 3
    // and may land on 4.
    GameData::TutorialPro = from + 1;
    Select(GameData::TutorialPro);
}

TutorialType TutorialManager::GetCurTutorialType() const {
    return curSub ? curSub->tutorialType : TutorialType::Play;
}

bool TutorialManager::IsCompleted(TutorialType tutorialType) const {
    const TutorialSub* const row = Table().GetTheTuByType(tutorialType);
    if (!row) {
        return false;
    }
    const int current = curSub ? curSub->id : GameData::TutorialPro;
    // Steps compare by id: with step 4 current, a kind whose row is 3 is completed, while the kind
    // of row 4 is not yet.
    return row->id < current;
}

void TutorialManager::ResetTur() {
    SetTur(1);
}

// Changes the step in memory only; it is saved once StoreProgress runs.
void TutorialManager::SetTur(int progress) {
    GameData::TutorialPro = progress;
    Select(progress);
}

void TutorialManager::StoreProgress() {
    engine::PlayerPrefs::SetInt("TutorialPro", GameData::TutorialPro);
}

void TutorialManager::AdvanceAndStore() {
    NextTutorial();
    StoreProgress();
    const TutorialType next = GetCurTutorialType();
    // ObsHit is left out because it waits on the squad's position through swipeWait_, which
    // OnRunStarted starts.
    if (GameManager::Instance().GameState == GameState::gameRunning &&
        next != TutorialType::ObsHit && IsRunStep(next)) {
        boostDelay_ = kNextBoostDelay;
    }
}

bool TutorialManager::IsLobbyStep(TutorialType type) {
    return type == TutorialType::Play || type == TutorialType::Quest ||
           type == TutorialType::PowerUp;
}

bool TutorialManager::IsRunStep(TutorialType type) {
    return type == TutorialType::ObsHit || type == TutorialType::Magnet ||
           type == TutorialType::PowerX2 || type == TutorialType::Treasure;
}

void TutorialManager::OpenPanel() const {
    UIPanelManager::PushPanel(UIPanelType::TutorialPanel, UIPanelLayer::Middle_0);
}

void TutorialManager::OnLobbyShown() {
    if (GameManager::Instance().GameState == GameState::gameReady &&
        IsLobbyStep(GetCurTutorialType())) {
        OpenPanel();
    }
}

void TutorialManager::OnRunStarted() {
    // Both waits are cleared first, so one left over from an earlier run cannot open the panel in
    // this one.
    swipeWait_ = -1.f;
    boostDelay_ = -1.f;
    const TutorialType type = GetCurTutorialType();
    if (type == TutorialType::ObsHit) {
        // Zero starts the wait, because Update treats a negative value as switched off.
        swipeWait_ = 0.f;
    } else if (IsRunStep(type)) {
        boostDelay_ = kNextBoostDelay;
    }
}

void TutorialManager::Update() {
    // Outside a running game the waits keep their values and continue when the state returns to
    // gameRunning.
    if (GameManager::Instance().GameState != GameState::gameRunning) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (swipeWait_ >= 0.f) {
        swipeWait_ += dt;
        const PlayerController* const squad = PlayerController::Instance();
        // Without a squad this stays false, and the time limit alone opens the panel.
        const bool right = squad && squad->transform().localPosition().x > kSwipeFromX;
        if (right || swipeWait_ >= kSwipeWaitSeconds) {
            swipeWait_ = -1.f;
            OpenPanel();
        }
    }
    if (boostDelay_ >= 0.f) {
        boostDelay_ -= dt;
        // Falling below zero both triggers the step and switches the wait off, so it fires once:
        // with frames of 0.4 seconds, 1 goes to 0.6, 0.2, then -0.2. The step is checked again
        // because it may have changed during the wait.
        if (boostDelay_ < 0.f && IsRunStep(GetCurTutorialType())) {
            OpenPanel();
        }
    }
}

}  // namespace game
