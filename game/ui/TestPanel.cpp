/*
 * Wires a set of test buttons to shortcuts into the game's data and screens. Awake pairs each
 * button name with a plain function and registers those whose button it finds; the close button is
 * bound apart because its action needs this panel. The gold, fragment and tutorial actions are
 * static and need no panel instance.
 */
#include "game/ui/TestPanel.h"

#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "game/data/GoldPurse.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinFragGrant.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

namespace {

// Both ends are included: ids 2 to 8 are seven skins, so one press grants 7 x 10 = 70 fragments.
constexpr int kFirstEarnedSkin = 2;
constexpr int kLastSkin = 8;

void Open(UIPanelType type) {
    UIPanelManager::PushPanel(type, UIPanelLayer::Middle_1);
}

}  // namespace

void TestPanel::Awake() {
    const engine::GameObject& root = gameObject();
    const std::pair<std::string_view, void (*)()> actions[] = {
        {"m_Btn_gold", &TestPanel::AddGold},
        {"m_Btn_frag", &TestPanel::AddFragments},
        {"m_Btn_tutorial", &TestPanel::ResetTutorial},
        {"m_Btn_shop2", [] { Open(UIPanelType::ShopPanel2); }},
        {"m_Btn_shop", [] { Open(UIPanelType::ShopPanel); }},
        {"m_Btn_try", [] { Open(UIPanelType::SkinTryPanel); }},
        {"m_Btn_reward",
         [] {
             // Set before the push, because PushPanel runs the new panel's OnEnter at once.
             ShopPanel::CurADFrag = ShopPanel::kAdFragments;
             Open(UIPanelType::SkinRewardPanel);
         }},
        {"m_Btn_treasure", [] { Open(UIPanelType::TreasurePanel); }},
        {"m_Btn_arm", [] { Open(UIPanelType::ArmSelectPanel); }},
    };
    for (const auto& [name, action] : actions) {
        // A button missing from the layout is skipped, and the others still get their actions.
        if (engine::Button* const button = BindWidget<engine::Button>(root, name).Get()) {
            button->onClick.AddListener(*this, action);
        }
    }
    if (engine::Button* const close = BindWidget<engine::Button>(root, "m_Btn_close").Get()) {
        close->onClick.AddListener(*this, [this] { UIPanelManager::ClosePanel(*this); });
    }
}

void TestPanel::AddGold() {
    GoldPurse::Earn(kGold);
}

void TestPanel::AddFragments() {
    for (int id = kFirstEarnedSkin; id <= kLastSkin; ++id) {
        const auto [type, index] = GameData::GetTypeById(id);
        GrantSkinFrag(type, index, kFragments);
    }
}

void TestPanel::ResetTutorial() {
    // Each value is written twice: to GameData for the running game and to the preferences so that
    // it outlasts it.
    GameData::TutorialPro = 1;
    engine::PlayerPrefs::SetInt("TutorialPro", 1);
    GameData::TraceTutorial = false;
    engine::PlayerPrefs::SetInt("TraceTutorial", 0);
}

}  // namespace game
