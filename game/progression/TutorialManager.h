#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/TuturialData.h"

namespace game {

// The tutorial's current step, whose id is the progress record's TutorialPro (stored under
// "TutorialPro"). Steps come from the tutorial table in the order of their ids. A stored step
// past the last row counts as the completed step; a step without a row of its own moves on to
// the next row, so the tutorial never loops. It decides when the tutorial screen shows: lobby
// steps (play, quest, power upgrade) when the lobby shows, the swipe and boost steps during a
// run. One instance for the whole application, kept across scene loads.
class TutorialManager final : public engine::Component {
public:
    // The swipe step waits for the squad to stand right of the middle (to be swiped left)...
    static constexpr float kSwipeFromX = 0.f;
    // ...for at most this long into the run; then it is shown anyway (and skipped).
    static constexpr float kSwipeWaitSeconds = 8.f;
    // Seconds between one boost step and the next in the same run.
    static constexpr float kNextBoostDelay = 1.f;

    static TutorialManager& Instance();

    void Awake() override;
    void Update() override;

    // The current step from the table row of TutorialPro.
    void Init();
    // Moves to the next step unless the current one is Completed. The caller stores.
    void NextTutorial();
    // The current step's kind; Play when there is none.
    TutorialType GetCurTutorialType() const;
    // Whether the table's first step of this kind lies before the current one.
    bool IsCompleted(TutorialType tutorialType) const;
    void ResetTur();
    void SetTur(int progress);
    // Stores TutorialPro under "TutorialPro".
    static void StoreProgress();
    // NextTutorial and store, then what the new step needs: the next boost step of a run
    // follows shortly after.
    void AdvanceAndStore();

    // The lobby is showing: opens the tutorial screen for a lobby step.
    void OnLobbyShown();
    // A run has started: the swipe step waits for its moment, a boost step shows.
    void OnRunStarted();

    static bool IsLobbyStep(TutorialType type);
    static bool IsRunStep(TutorialType type);

    std::optional<TutorialSub> curSub;
    // Request for the weapon pick's one-time hint.
    bool isTraceTutorial = false;

private:
    // curSub = the row with `id`, or the next row after it, or the completed step.
    void Select(int id);
    void OpenPanel() const;

    // Seconds the run has waited for the swipe step; negative when not waiting.
    float swipeWait_ = -1.f;
    // Seconds until the next boost step shows; negative when none is due.
    float boostDelay_ = -1.f;
    inline static engine::Ref<TutorialManager> _instance;
};

}  // namespace game
