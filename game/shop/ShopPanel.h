#pragma once

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

namespace ExcelData {
class Skin;
}

class GameManager;

// The fragment shop: the eight table skins on three tabs, one tile each (ShopSelectGrid).
// Fragments unlock a skin, gold then buys it; a rewarded video gives 10 fragments of the
// selected skin (through the skin reward panel), and once per process a video gives 3 hours of
// level earnings. The selection is shared with the trial and reward screens (GameData's
// CurSelectType and CurSelectIndex).
class ShopPanel final : public BasePanel {
public:
    static constexpr int kTabs = 3;
    static constexpr int kAdFragments = 10;
    static constexpr int kAdGoldHours = 3;
    static constexpr float kTileSpacing = 210.f;

    // Fragments promised by the last fragment advertisement.
    inline static int CurADFrag = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnEnter() override;
    void OnExit() override;
    void OnResume() override;
    void Update() override;

    // Listener of "SkinSelect".
    void SelectSkin(int type, int index, bool isOwn);
    void Tab1Event() { TabEvent(1); }
    void Tab2Event() { TabEvent(2); }
    void Tab3Event() { TabEvent(3); }
    void HandleGoldSkinAdBtn();
    void RefreshGoldAdBtn(bool isActive);
    void GetSkinFragByAD(ERewardType eRewardType);
    void OnAdReward(ERewardType eRewardType);
    void AwaitGoldAd(ERewardType kind) { goldAdKind_ = kind; }

    engine::Ref<engine::Button> m_Btn_close;
    engine::Ref<engine::Text> m_Txt_gold;
    std::array<engine::Ref<engine::GameObject>, kTabs> m_Img_bg;
    // Per tab: the selected-look button and the unselected-look one.
    std::array<engine::Ref<engine::Button>, kTabs> m_Btn_tab;
    std::array<engine::Ref<engine::Button>, kTabs> m_Btn_tabOff;
    engine::Ref<engine::Button> m_Btn_ad;
    engine::Ref<engine::Button> m_Btn_adGold;
    std::vector<const ExcelData::Skin*> sheetDatas;
    std::vector<engine::Ref<engine::GameObject>> skins1;
    std::vector<engine::Ref<engine::GameObject>> skins2;
    std::vector<engine::Ref<engine::GameObject>> skins3;
    float rotationSpeed = 0.5f;

private:
    void TabEvent(int tab);
    void BuildTiles();
    void ShowAdButtons();
    // The gold advertisement's kind for the selected tab.
    static ERewardType GoldAdKind();
    const std::vector<engine::Ref<engine::GameObject>>* PreviewsOf(int type) const;

    engine::Ref<GameManager> gm;
    engine::Ref<engine::GameObject> curSelectSkin;
    bool waitingFrag_ = false;
    ERewardType goldAdKind_ = ERewardType::None;
    bool listening_ = false;
};

}  // namespace game
