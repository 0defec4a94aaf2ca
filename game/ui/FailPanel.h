#pragma once

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The screen after the squad is wiped out in a level: back reloads the scene into the lobby,
// restart (shown once the tutorial is past its first step) reloads it and plays again at once.
class FailPanel final : public BasePanel {
public:
    void Awake() override;
    void OnEnter() override;

    engine::Button* GetTheTutorialBtn() const { return m_Btn_back.Get(); }

    void OnBackClick();
    void OnRestartClick();

    engine::Ref<engine::Image> m_Img_kill;
    engine::Ref<engine::Text> m_Txt_kill;
    engine::Ref<engine::Image> m_Img_gold;
    engine::Ref<engine::Text> m_Txt_gold;
    engine::Ref<engine::Button> m_Btn_back;
    engine::Ref<engine::Button> m_Btn_restart;

private:
    void Leave(bool restart);
};

}  // namespace game
