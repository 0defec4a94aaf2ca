/*
 * Presents the skin selected in the shop with the fragments promised in ShopPanel::CurADFrag, and
 * pays them out when the player leaves by either button. OnEnter derives the skin id from the
 * shared selection in GameData, and Claim grants to that same selection before the shop is pushed
 * again.
 */
#include "game/shop/SkinRewardPanel.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/flow/GameTable.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinFragGrant.h"
#include "game/shop/SkinPreviews.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

void SkinRewardPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Img_skinRewardPanel = BindWidget<engine::Image>(root, "m_Img_skinRewardPanel");
    m_Txt_name = BindWidget<engine::Text>(root, "m_Txt_name");
    m_Btn_Close = BindWidget<engine::Button>(root, "m_Btn_Close");
    m_Txt_frag = BindWidget<engine::Text>(root, "m_Txt_frag");
    m_Txt_damage = BindWidget<engine::Text>(root, "m_Txt_damage");
    m_Btn_get2 = BindWidget<engine::Button>(root, "m_Btn_get2");
    // The fragments were earned by the video: closing claims them too.
    for (const engine::Ref<engine::Button>& claim : {m_Btn_get2, m_Btn_Close}) {
        if (engine::Button* const button = claim.Get()) {
            button->onClick.AddListener(*this, &SkinRewardPanel::Claim);
        }
    }
}

void SkinRewardPanel::OnEnter() {
    BasePanel::OnEnter();
    // Turns (type, index) into a table id using the first id of each tab, 1, 3 and 6: (1, 2) gives
    // 2 + 3 = 5. An unknown type keeps the previous SkinId.
    switch (GameData::CurSelectType) {
        case 0:
            SkinId = GameData::CurSelectIndex + 1;
            break;
        case 1:
            SkinId = GameData::CurSelectIndex + 3;
            break;
        case 2:
            SkinId = GameData::CurSelectIndex + 6;
            break;
        default:
            break;
    }
    // Ids start at 1 and the preview list at 0.
    shown_ = SkinPreviews::ShowOnly(skins, SkinId - 1);
    // Without a table row the name and damage are blanked, so no text from an earlier skin
    // remains.
    const ExcelData::Skin* const row = GameTable::tables().skin_tableObj.GetSkin(SkinId);
    if (engine::Text* const name = m_Txt_name.Get()) {
        name->SetText(row ? row->Name() : std::string());
    }
    if (engine::Text* const damage = m_Txt_damage.Get()) {
        damage->SetText(row ? "+ " + std::to_string(row->Attack()) + " damage" : std::string());
    }
    if (engine::Text* const frag = m_Txt_frag.Get()) {
        frag->SetText("+ " + std::to_string(ShopPanel::CurADFrag));
    }
}

void SkinRewardPanel::Update() {
    SkinPreviews::TurnWithFinger(shown_.Get(), rotationSpeed);
}

void SkinRewardPanel::Claim() {
    // The amount is copied before the promise is cleared, because the grant below needs it.
    // GrantSkinFrag ignores a zero, so a repeated click only repeats the way back to the shop.
    skinFrag = ShopPanel::CurADFrag;
    // Promised once: a second claim grants nothing.
    ShopPanel::CurADFrag = 0;
    GrantSkinFrag(GameData::CurSelectType, GameData::CurSelectIndex, skinFrag);
    BackToGame();
}

void SkinRewardPanel::BackToGame() {
    // Normal time is restored before the panels change, whatever scale was in force.
    engine::Time::SetTimeScale(1.f);
    UIPanelManager::ClosePanel(*this);
    UIPanelManager::PushPanel(UIPanelType::ShopPanel, UIPanelLayer::Middle_1);
}

}  // namespace game
