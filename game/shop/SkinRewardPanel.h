#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// Shown after the fragment shop's advertisement: the selected skin and the fragments it earned
// (ShopPanel::CurADFrag), granted on claim; then back to the fragment shop.
class SkinRewardPanel final : public BasePanel {
public:
    void Awake() override;
    void OnEnter() override;
    void Update() override;

    // Grants the promised fragments once and goes back to the shop.
    void Claim();
    void BackToGame();

    engine::Ref<engine::Image> m_Img_skinRewardPanel;
    engine::Ref<engine::Text> m_Txt_name;
    engine::Ref<engine::Button> m_Btn_Close;
    engine::Ref<engine::Text> m_Txt_frag;
    engine::Ref<engine::Text> m_Txt_damage;
    engine::Ref<engine::Button> m_Btn_get2;
    // Element id - 1 shows skin id.
    std::vector<engine::Ref<engine::GameObject>> skins;
    float rotationSpeed = 0.5f;
    int skinFrag = 0;
    int SkinId = 1;

private:
    engine::Ref<engine::GameObject> shown_;
};

}  // namespace game
