#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Timers.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// The skin trial offered as a run is about to start: the level row's skin with its damage
// bonus. After a rewarded video the squad wears it for the run, its damage bonus holds for the
// rest of the process and 5 of its fragments are granted; the close button (shown 3.5 s late
// while a video is ready) starts the run without it.
class SkinTryPanel final : public BasePanel {
public:
    static constexpr int kTrialFragments = 5;
    static constexpr float kCloseDelaySeconds = 3.5f;

    // The offered skin id for a level row's SkinExperience: held to 2 .. 8.
    static int OfferedSkinId(int skinExperience);

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;
    void Update() override;

    // The run camera rises, the trial closes and the HUD shows.
    void BackToGame();
    void OnGetClick();
    // The trial video's reward; acts only while this trial waits for it.
    void OnAdTryEvent(ERewardType eRewardType);

    engine::Ref<engine::Text> m_Txt_name;
    engine::Ref<engine::Button> m_Btn_get;
    engine::Ref<engine::Button> m_Btn_Close;
    engine::Ref<engine::Text> m_Txt_damage;
    int CurSelectType = 0;
    int CurSelectIndex = 1;
    int skinId = 2;
    // Element id - 1 shows skin id.
    std::vector<engine::Ref<engine::GameObject>> skins;
    float rotationSpeed = 0.5f;

private:
    bool waiting_ = false;
    engine::TimerManager::Id closeTimer_ = 0;
    engine::Ref<engine::GameObject> shown_;
};

}  // namespace game
