#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// A screen that so far only shows itself with its title: enter shows it (and stops game time
// when pausesGame), exit hides it (and lets time run again). Its optional close button hides it;
// with backToGamePanel the button instead takes it off the stack when it is on top and opens the
// HUD.
class SimplePanel final : public BasePanel {
public:
    std::string title;
    engine::Ref<engine::Text> m_Txt_title;
    engine::Ref<engine::Button> m_Btn_close;
    bool pausesGame = false;
    bool backToGamePanel = false;

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;

    // What the close button does.
    void Close();
};

}  // namespace game
