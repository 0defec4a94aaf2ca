#pragma once

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
}

namespace game {

// The settings screen: a vibration switch and a sound switch (each a pair of buttons of which
// only the one for the present state shows: "On" while on, "Off" while off), a back button that
// abandons a level under way for the lobby, and a close button. It stops game time while open.
class OptionsPanel final : public BasePanel {
public:
    void Awake() override;
    void OnEnter() override;
    // However the panel leaves (its buttons, a pop by the manager), game time runs again.
    void OnExit() override;

    // Which button of the vibration (SetOnOff) and of the sound pair (SetOnOff2) shows.
    void SetOnOff(bool on);
    void SetOnOff2(bool on);
    // Time runs again and the panel closes.
    void BackToGame();

    // Handlers of the buttons (also what a click does).
    void OnVibrationOff();
    void OnVibrationOn();
    void OnSoundOff();
    void OnSoundOn();
    void OnBack();

    engine::Ref<engine::Button> m_Btn_Close;
    engine::Ref<engine::Button> m_Btn_back;
    engine::Ref<engine::Button> m_Btn_soundOff1;
    engine::Ref<engine::Button> m_Btn_soundOn1;
    engine::Ref<engine::Button> m_Btn_soundOff2;
    engine::Ref<engine::Button> m_Btn_soundOn2;
    bool IsVbOn = true;
    bool isSoundOn = true;
};

}  // namespace game
