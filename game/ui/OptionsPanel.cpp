/*
 * Shows and stores the vibration and sound settings, and offers the ways back to the game or the
 * lobby. Each switch handler updates the panel's field, the GameData flag and the saved preference
 * together, then swaps which button of the pair is visible. Awake goes through the same handlers
 * to set the initial look. Entering sets the time scale to 0 and exiting sets it to 1.
 */
#include "game/ui/OptionsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

using engine::Button;

namespace {

void Click(const engine::Ref<Button>& button) {
    if (Button* const b = button.Get()) {
        b->onClick.Invoke();
    }
}

}  // namespace

void OptionsPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Btn_Close = BindWidget<Button>(root, "m_Btn_Close");
    m_Btn_back = BindWidget<Button>(root, "m_Btn_back");
    m_Btn_soundOff1 = BindWidget<Button>(root, "m_Btn_soundOff1");
    m_Btn_soundOn1 = BindWidget<Button>(root, "m_Btn_soundOn1");
    m_Btn_soundOff2 = BindWidget<Button>(root, "m_Btn_soundOff2");
    m_Btn_soundOn2 = BindWidget<Button>(root, "m_Btn_soundOn2");
    isSoundOn = GameData::IsSound;
    IsVbOn = GameData::IsVbOn;

    OnClick(m_Btn_Close, *this, &OptionsPanel::BackToGame);
    OnClick(m_Btn_back, *this, &OptionsPanel::OnBack);
    // The visible button names the present state, so pressing "On" switches off and pressing "Off"
    // switches on. Despite the shared name, pair 1 is vibration and pair 2 is sound.
    OnClick(m_Btn_soundOn1, *this, &OptionsPanel::OnVibrationOff);
    OnClick(m_Btn_soundOff1, *this, &OptionsPanel::OnVibrationOn);
    OnClick(m_Btn_soundOn2, *this, &OptionsPanel::OnSoundOff);
    OnClick(m_Btn_soundOff2, *this, &OptionsPanel::OnSoundOn);

    // Each switch is put into its stored state by its own click, which stores it again.
    Click(IsVbOn ? m_Btn_soundOff1 : m_Btn_soundOn1);
    Click(isSoundOn ? m_Btn_soundOff2 : m_Btn_soundOn2);
}

void OptionsPanel::OnEnter() {
    BasePanel::OnEnter();
    engine::Time::SetTimeScale(0.f);
    if (Button* const back = m_Btn_back.Get()) {
        back->SetInteractable(true);
    }
}

void OptionsPanel::OnExit() {
    BasePanel::OnExit();
    engine::Time::SetTimeScale(1.f);
}

void OptionsPanel::OnVibrationOff() {
    IsVbOn = false;
    GameData::IsVbOn = false;
    engine::PlayerPrefs::SetInt("IsVbOn", 0);
    SetOnOff(false);
}

void OptionsPanel::OnVibrationOn() {
    IsVbOn = true;
    GameData::IsVbOn = true;
    engine::PlayerPrefs::SetInt("IsVbOn", 1);
    SetOnOff(true);
}

void OptionsPanel::OnSoundOff() {
    isSoundOn = false;
    GameData::IsSound = false;
    engine::PlayerPrefs::SetInt("IsSound", 0);
    SetOnOff2(false);
}

void OptionsPanel::OnSoundOn() {
    isSoundOn = true;
    GameData::IsSound = true;
    engine::PlayerPrefs::SetInt("IsSound", 1);
    SetOnOff2(true);
}

void OptionsPanel::SetOnOff(bool on) {
    SetShown(m_Btn_soundOn1, on);
    SetShown(m_Btn_soundOff1, !on);
}

void OptionsPanel::SetOnOff2(bool on) {
    SetShown(m_Btn_soundOn2, on);
    SetShown(m_Btn_soundOff2, !on);
}

void OptionsPanel::OnBack() {
    GameManager& gm = GameManager::Instance();
    // In the ready state no level is under way, so closing the panel is enough and no reload is
    // requested.
    if (gm.GameState == GameState::gameReady) {
        BackToGame();
        return;
    }
    if (Button* const back = m_Btn_back.Get()) {
        // Blocks a second press from requesting another return; OnEnter enables the button again.
        back->SetInteractable(false);
    }
    gm.ComeBack(runtime().activeScene().name());
}

void OptionsPanel::BackToGame() {
    // A closed panel leaves the stack, so that the screen under it is the top again.
    UIPanelManager::ClosePanel(*this);
}

}  // namespace game
