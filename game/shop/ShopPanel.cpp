/*
 * Runs the fragment shop: Awake binds the widgets, builds the tiles and opens the first tab, after
 * which every selection travels as a SkinSelect broadcast. SelectSkin receives it, stores the
 * selection in GameData, swaps the preview and updates the advertisement buttons. Rewards come
 * back through the shared RewardCallback, which reaches panels that never asked, so each request
 * first leaves a mark (waitingFrag_ or goldAdKind_) that its handler checks and clears. OnExit
 * clears both marks, so a reward arriving after the shop closes has no effect.
 */
#include "game/shop/ShopPanel.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/io/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AssetsLoader.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/services/SDKManager.h"
#include "game/shop/ShopGoldAd.h"
#include "game/shop/ShopSelectGrid.h"
#include "game/shop/SkinPreviews.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

namespace {

constexpr int kSkinRows = 8;

// The first tile of the first tab needs no fragments, so neither advertisement has anything to
// offer for it.
bool SelectionIsFree() {
    return GameData::CurSelectType == 0 && GameData::CurSelectIndex == 0;
}

}  // namespace

void ShopPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Btn_close = BindWidget<engine::Button>(root, "m_Btn_close");
    m_Txt_gold = BindWidget<engine::Text>(root, "m_Txt_gold");
    for (int k = 0; k < kTabs; ++k) {
        // Widget names count from 1 and the unselected look repeats the digit: k = 1 binds
        // m_Img_bg2, m_Btn_tab2 and m_Btn_tab22.
        const std::string number = std::to_string(k + 1);
        m_Img_bg[static_cast<std::size_t>(k)] =
            BindWidget<engine::GameObject>(root, "m_Img_bg" + number);
        m_Btn_tab[static_cast<std::size_t>(k)] =
            BindWidget<engine::Button>(root, "m_Btn_tab" + number);
        m_Btn_tabOff[static_cast<std::size_t>(k)] =
            BindWidget<engine::Button>(root, "m_Btn_tab" + number + number);
    }
    m_Btn_ad = BindWidget<engine::Button>(root, "m_Btn_ad");
    m_Btn_adGold = BindWidget<engine::Button>(root, "m_Btn_adGold");
    gm = &GameManager::Instance();
    CurADFrag = 0;
    for (const engine::Ref<engine::GameObject>& page : m_Img_bg) {
        SetShown(page, false);
    }
    if (engine::Button* const close = m_Btn_close.Get()) {
        close->onClick.AddListener(*this, [this] {
            UIPanelManager::ClosePanel(*this);
            UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
        });
    }
    SDKManager& ads = SDKManager::Instance();
    // Both handlers receive every reward kind; each returns early on kinds that are not its own.
    ads.RewardCallback.Add(this, &ShopPanel::GetSkinFragByAD);
    ads.RewardCallback.Add(this, &ShopPanel::OnAdReward);
    if (engine::Button* const ad = m_Btn_ad.Get()) {
        ad->onClick.AddListener(*this, [this] {
            // The mark is set before the advertisement is requested, so it is in place however
            // soon the reward arrives.
            waitingFrag_ = true;
            SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::SkinFrag);
        });
    }
    if (engine::Button* const adGold = m_Btn_adGold.Get()) {
        adGold->onClick.AddListener(*this, [] {
            ShopGoldAd::Request(GoldAdKind());
            SDKManager::Instance().ShowAd(EAdType::RewardVideo, GoldAdKind());
        });
    }
    SetShown(m_Btn_ad, false);
    SetShown(m_Btn_adGold, false);
    for (int k = 0; k < kTabs; ++k) {
        for (const engine::Ref<engine::Button>* tab :
             {&m_Btn_tab[static_cast<std::size_t>(k)],
              &m_Btn_tabOff[static_cast<std::size_t>(k)]}) {
            if (engine::Button* const button = tab->Get()) {
                button->onClick.AddListener(*this, [this, k] { TabEvent(k + 1); });
            }
        }
    }
    // Tiles must exist before the first TabEvent, which reads the ownership of the page's first
    // tile.
    BuildTiles();
    TabEvent(1);
    // The panel subscribes only after TabEvent(1), so it misses that call's broadcast; the
    // explicit broadcast below is the one that brings up its first preview.
    Messenger::AddListener<int, int, bool>(GameDefine::Listener::SkinSelect, this,
                                           &ShopPanel::SelectSkin);
    listening_ = true;
    Messenger::Broadcast(GameDefine::Listener::SkinSelect, 0, 0, true);
}

void ShopPanel::OnDestroy() {
    // Set only at the end of Awake, so a panel destroyed before that point does not remove a
    // listener it never added.
    if (listening_) {
        Messenger::RemoveListener<int, int, bool>(GameDefine::Listener::SkinSelect, this,
                                                  &ShopPanel::SelectSkin);
    }
}

// Makes one tile per table row under the page of its skin type, then lays out each page. A missing
// row or an unknown type costs only that tile, while a missing or unusable template ends the
// build.
void ShopPanel::BuildTiles() {
    const auto* const tile = AssetsLoader::Load<engine::Prefab>("UIPrefabs/ShopSelectGrid");
    if (!tile) {
        spdlog::error("ShopPanel: no tile template \"UIPrefabs/ShopSelectGrid\"; no skin tiles");
        return;
    }
    std::array<std::vector<ShopSelectGrid*>, kTabs> tiles;
    for (int id = 1; id <= kSkinRows; ++id) {
        const ExcelData::Skin* const row = GameTable::tables().skin_tableObj.GetSkin(id);
        if (!row) {
            spdlog::error("ShopPanel: no skin row {}; its tile is left out", id);
            continue;
        }
        sheetDatas.push_back(row);
        // The table counts types from 1 and the tabs from 0: SkinType 3 becomes 2, the last tab,
        // while SkinType 0 becomes -1 and is rejected below.
        const int type = row->SkinType() - 1;
        engine::GameObject* const page =
            type >= 0 && type < kTabs ? m_Img_bg[static_cast<std::size_t>(type)].Get() : nullptr;
        if (!page) {
            spdlog::error("ShopPanel: skin {} has SkinType {}, no tab of the shop", id,
                          row->SkinType());
            continue;
        }
        engine::GameObject& made = engine::Instantiate(*tile, &page->transform());
        auto* const grid = made.GetComponent<ShopSelectGrid>();
        if (!grid) {
            spdlog::error("ShopPanel: the tile template has no ShopSelectGrid");
            made.runtime().Destroy(&made);
            return;
        }
        auto& row_tiles = tiles[static_cast<std::size_t>(type)];
        // The index is the number of tiles already on this tab, so a skipped row leaves no gap in
        // the numbering.
        grid->Init(type, static_cast<int>(row_tiles.size()));
        row_tiles.push_back(grid);
    }
    // Each tab's tiles side by side, centred.
    for (const auto& row_tiles : tiles) {
        // Three tiles give middle 1 and x positions -210, 0 and 210; two give middle 0.5 and -105
        // and 105. The height set in the template is kept.
        const float middle = (static_cast<float>(row_tiles.size()) - 1.f) * 0.5f;
        for (std::size_t i = 0; i < row_tiles.size(); ++i) {
            if (auto* const rect =
                    row_tiles[i]->gameObject().GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition(
                    {(static_cast<float>(i) - middle) * kTileSpacing, rect->anchoredPosition().y});
            }
        }
    }
}

void ShopPanel::OnEnter() {
    BasePanel::OnEnter();
    SDKManager::Instance().ShowBannerAd(true);
    ShowAdButtons();
}

void ShopPanel::OnExit() {
    waitingFrag_ = false;
    goldAdKind_ = ERewardType::None;
    BasePanel::OnExit();
}

void ShopPanel::OnResume() {
    gameObject().SetActive(true);
}

void ShopPanel::ShowAdButtons() {
    SetShown(m_Btn_ad, !GameData::IsEnoughFrag());
    HandleGoldSkinAdBtn();
}

// Offers the gold video only while the fragment button is hidden, the gold video is unused and the
// selection is not the free skin. It reads the fragment button's active state, so callers must set
// that button first.
void ShopPanel::HandleGoldSkinAdBtn() {
    const engine::Button* const ad = m_Btn_ad.Get();
    const bool adShown = ad && ad->gameObject().activeSelf();
    SetShown(m_Btn_adGold, !adShown && !gm->isUsedSkinAdCoin && !SelectionIsFree());
}

void ShopPanel::RefreshGoldAdBtn(bool isActive) {
    SetShown(m_Btn_ad, !isActive);
    SetShown(m_Btn_adGold, isActive);
}

// Takes a tab number from 1 to 3 and ignores others, but stores and broadcasts the type from 0 to
// 2. Each tab opens with its first tile selected.
void ShopPanel::TabEvent(int tab) {
    if (tab < 1 || tab > kTabs) {
        return;
    }
    for (int k = 1; k <= kTabs; ++k) {
        const auto at = static_cast<std::size_t>(k - 1);
        SetShown(m_Img_bg[at], k == tab);
        SetShown(m_Btn_tab[at], k == tab);
        SetShown(m_Btn_tabOff[at], k != tab);
    }
    GameData::CurSelectType = tab - 1;
    GameData::CurSelectIndex = 0;
    // Fallback for a page without a readable first tile: only the first tab, which begins with the
    // free skin, then reports it as owned.
    bool firstOwned = tab == 1;
    if (const engine::GameObject* const page = m_Img_bg[static_cast<std::size_t>(tab - 1)].Get()) {
        if (const engine::Transform* const first = page->transform().GetChild(0)) {
            if (const auto* const grid = first->gameObject().GetComponent<ShopSelectGrid>()) {
                firstOwned = grid->isOwn;
            }
        }
    }
    Messenger::Broadcast(GameDefine::Listener::SkinSelect, tab - 1, 0, firstOwned);
    // Runs after the broadcast because SelectSkin also sets this button, without regard to the
    // tab; here it is hidden on the first tab, which has just gone back to the free skin.
    SetShown(m_Btn_ad, tab != 1 && !GameData::IsEnoughFrag());
    HandleGoldSkinAdBtn();
}

const std::vector<engine::Ref<engine::GameObject>>* ShopPanel::PreviewsOf(int type) const {
    switch (type) {
        case 0:
            return &skins1;
        case 1:
            return &skins2;
        case 2:
            return &skins3;
        default:
            return nullptr;
    }
}

void ShopPanel::SelectSkin(int type, int index, bool /*isOwn*/) {
    GameData::CurSelectType = type;
    GameData::CurSelectIndex = index;
    // All three lists are hidden, since the previous preview may belong to another tab. PreviewsOf
    // returns a list for each k from 0 to 2, so the dereference never meets null.
    for (int k = 0; k < kTabs; ++k) {
        SkinPreviews::HideAll(*PreviewsOf(k));
    }
    const auto* const previews = PreviewsOf(type);
    curSelectSkin = previews ? SkinPreviews::ShowOnly(*previews, index) : nullptr;
    if (!curSelectSkin) {
        return;
    }
    ShowAdButtons();
}

void ShopPanel::Update() {
    if (engine::Text* const gold = m_Txt_gold.Get()) {
        gold->SetText(std::to_string(GameData::Gold()));
    }
    SkinPreviews::TurnWithFinger(curSelectSkin.Get(), rotationSpeed);
}

ERewardType ShopPanel::GoldAdKind() {
    switch (GameData::CurSelectType) {
        case 1:
            return ERewardType::ExquisiteAddGold;
        case 2:
            return ERewardType::LegendaryAddGold;
        default:
            return ERewardType::CommonAddGold;
    }
}

void ShopPanel::GetSkinFragByAD(ERewardType eRewardType) {
    if (eRewardType != ERewardType::SkinFrag || !waitingFrag_ ||
        !gameObject().activeInHierarchy()) {
        return;
    }
    // The wait ends before the selection is checked, so a reward that arrives with the free skin
    // selected is used up without giving fragments.
    waitingFrag_ = false;
    if (SelectionIsFree()) {
        return;
    }
    // Stored before the reward panel is pushed, so the count is already there when that panel
    // opens.
    CurADFrag = kAdFragments;
    UIPanelManager::PopAllPanel();
    UIPanelManager::PushPanel(UIPanelType::SkinRewardPanel, UIPanelLayer::Middle_1);
}

void ShopPanel::OnAdReward(ERewardType eRewardType) {
    // The kind test also keeps out None, which would otherwise equal goldAdKind_ while nothing is
    // awaited. The kind must match the request exactly: with ExquisiteAddGold awaited, a
    // LegendaryAddGold reward pays nothing.
    const bool goldKind = eRewardType == ERewardType::CommonAddGold ||
                          eRewardType == ERewardType::ExquisiteAddGold ||
                          eRewardType == ERewardType::LegendaryAddGold;
    if (!goldKind || eRewardType != goldAdKind_ || !gameObject().activeInHierarchy()) {
        return;
    }
    goldAdKind_ = ERewardType::None;
    gm->AddMoneyAnimation(GameManager::GetTheOfflineCoin(kAdGoldHours), {}, true);
    // Kept on the game manager rather than the panel, so a rebuilt shop still knows the video was
    // used; the call below then hides the button.
    gm->isUsedSkinAdCoin = true;
    HandleGoldSkinAdBtn();
}

}  // namespace game
