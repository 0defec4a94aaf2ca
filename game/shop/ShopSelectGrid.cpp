/*
 * Runs one skin tile through its locked, priced and owned states. Init loads the stored fragment
 * count and ownership flag, derives isUnlock from them, and RefreshUI turns those fields into
 * visible widgets. Later fragments arrive in TryUnlock, and Buy pays with gold, then broadcasts
 * SkinSelect, which comes back through Select on the listening tiles so that the chosen one is
 * marked and the others are not. Init has to run before these messages mean anything, because they
 * are matched against curType and index_.
 */
#include "game/shop/ShopSelectGrid.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/data/GameData.h"
#include "game/data/GoldPurse.h"
#include "game/flow/GameManager.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/SkinFragGrant.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

namespace {

constexpr float kSelectedScale = 1.05f;

// The ownership key, the sprite path and the log lines share this text, "1_2" for (1, 2). Changing
// its form would lose track of stored purchases.
std::string Pair(int type, int index) {
    return std::to_string(type) + "_" + std::to_string(index);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    SetShown(object, shown);
}

}  // namespace

int ShopSelectGrid::PriceOf(int type) {
    switch (type) {
        case 0:
            return 5000;
        case 1:
            return 20000;
        case 2:
            return 50000;
        default:
            return 0;
    }
}

void ShopSelectGrid::Awake() {
    Messenger::AddListener<int, int, bool>(GameDefine::Listener::SkinSelect, this,
                                           &ShopSelectGrid::Select);
    Messenger::AddListener<int, int, int>(GameDefine::Listener::SkinUnlock, this,
                                          &ShopSelectGrid::TryUnlock);
    Messenger::AddListener<bool>(GameDefine::Listener::RefreshAdIcon, this,
                                 &ShopSelectGrid::RefreshCoinAdUI);
    listening_ = true;
    if (engine::Button* const button = buy.Get()) {
        button->onClick.AddListener(*this, &ShopSelectGrid::Buy);
    }
}

void ShopSelectGrid::OnDestroy() {
    // A tile destroyed before Awake ran has no listeners to remove.
    if (!listening_) {
        return;
    }
    Messenger::RemoveListener<int, int, bool>(GameDefine::Listener::SkinSelect, this,
                                              &ShopSelectGrid::Select);
    Messenger::RemoveListener<int, int, int>(GameDefine::Listener::SkinUnlock, this,
                                             &ShopSelectGrid::TryUnlock);
    Messenger::RemoveListener<bool>(GameDefine::Listener::RefreshAdIcon, this,
                                    &ShopSelectGrid::RefreshCoinAdUI);
}

void ShopSelectGrid::Init(int type, int index) {
    curType = type;
    index_ = index;
    price = PriceOf(type);
    adLockNeedNum = GameData::FragmentsNeeded(type);
    // IsFree reads curType and index_, so both are set before this test.
    if (IsFree()) {
        InitFree();
        return;
    }
    // A negative stored count is treated as no fragments.
    fragNum = std::max(engine::PlayerPrefs::GetInt(SkinFragKey(type, index), 0), 0);
    isOwn = engine::PlayerPrefs::GetInt("SkinOwn_" + Pair(type, index), 0) == 1;
    if (engine::Text* const text = txtPrice.Get()) {
        text->SetText(std::to_string(price));
    }
    // Reaching the need exactly is enough: with a need of 10, 9 fragments stay locked and 10
    // unlock.
    isUnlock = fragNum >= adLockNeedNum;
    SetPicture();
    RefreshUI();
    WireTileButton(isOwn);
}

// Skin (0, 0) is owned without reading or writing any stored flag, so it has no purchase to lose.
void ShopSelectGrid::InitFree() {
    SetPicture();
    isUnlock = true;
    isOwn = true;
    RefreshUI();
    WireTileButton(true);
}

void ShopSelectGrid::SetPicture() const {
    const engine::Sprite* const picture =
        engine::Resources::Load<engine::Sprite>("UI/Role/role_" + Pair(curType, index_));
    for (const engine::Ref<engine::Image>& image : {imgSkin, imgSkin2}) {
        if (engine::Image* const i = image.Get()) {
            i->SetSprite(picture);
        }
    }
}

// The click handler captures the skin and the owned flag by value, so a change of ownership needs
// a new call. The old listeners go first, or one click would broadcast SkinSelect twice, once with
// the outdated flag.
void ShopSelectGrid::WireTileButton(bool owned) {
    auto* const button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        return;
    }
    button->onClick.RemoveAllListeners();
    const int type = curType;
    const int index = index_;
    button->onClick.AddListener(*this, [type, index, owned] {
        Messenger::Broadcast(GameDefine::Listener::SkinSelect, type, index, owned);
    });
}

void ShopSelectGrid::RefreshUI() {
    Show(lockGroup, !isOwn);
    if (engine::Text* const text = txtlockNum.Get()) {
        text->SetText(std::to_string(fragNum) + "/" + std::to_string(adLockNeedNum));
    }
    Show(lockObj, !isUnlock);
    SetShown(txtlockNum, !isUnlock);
    Show(goldIconObj, isUnlock);
    SetShown(txtPrice, isUnlock);
    SetShown(txtPriceObj, isUnlock);
}

void ShopSelectGrid::Buy() {
    // Pay is tested last because it takes the gold: a locked or already owned skin returns before
    // anything is spent.
    if (!isUnlock || isOwn || !GoldPurse::Pay(price)) {
        return;
    }
    isOwn = true;
    engine::PlayerPrefs::SetInt("SkinOwn_" + Pair(curType, index_), 1);
    // A failed save is only logged. The gold is already paid, so the tile stays owned in this
    // session.
    if (!engine::PlayerPrefs::Save()) {
        spdlog::error("ShopSelectGrid: the purchase of skin {} could not be saved yet",
                      Pair(curType, index_));
    }
    Show(getObj, true);
    Show(getObj2, true);
    RefreshUI();
    WireTileButton(true);
    spdlog::info("已购买UI/Role/role_{}", Pair(curType, index_));
    Messenger::Broadcast(GameDefine::Listener::SkinSelect, curType, index_, true);
}

// Tiles of another type just drop their mark. Within the type, the marks depend on the tile's own
// isOwn, while the owned argument decides whether the choice is stored. Clicking an unowned tile
// therefore enlarges it to 1.05 and plays the sound, but shows no mark.
void ShopSelectGrid::Select(int type, int index, bool owned) {
    if (type != curType) {
        Show(getObj, false);
        Show(getObj2, false);
        transform().SetLocalScale(glm::vec3(1.f));
        return;
    }
    const bool named = index == index_;
    if (named) {
        Framework::SoundSystem::Instance().Play(SoundDefine::ChangeSkin);
    }
    Show(getObj, named && isOwn);
    Show(getObj2, named && isOwn);
    transform().SetLocalScale(glm::vec3(named ? kSelectedScale : 1.f));
    GameManager& gm = GameManager::Instance();
    // A skin on trial is broadcast as owned too, so isTrySkin keeps it from replacing the player's
    // stored choice.
    if (named && owned && !gm.isTrySkin) {
        engine::PlayerPrefs::SetInt("SkinSelectType", type);
        engine::PlayerPrefs::SetInt("SkinSelectIndex", index);
    }
    RefreshCoinAdUI(gm.isUsedSkinAdCoin);
}

void ShopSelectGrid::TryUnlock(int type, int index, int addFragNum) {
    if (type != curType || index != index_ || addFragNum <= 0) {
        return;
    }
    // The sum is clamped rather than left to overflow, since a wrapped negative count would lock
    // the skin again.
    fragNum = GoldPurse::ClampedSum(fragNum, addFragNum);
    engine::PlayerPrefs::SetInt(SkinFragKey(type, index), fragNum);
    isUnlock = fragNum >= adLockNeedNum;
    RefreshUI();
    spdlog::info("解锁情况：{}，role_{}", isUnlock, Pair(type, index));
}

// Passes isUnlock to the shop's gold advertisement button only when this tile is the current
// selection, its price exceeds the player's gold and the advertisement has not been used.
// Otherwise the button is left as it was.
void ShopSelectGrid::RefreshCoinAdUI(bool isWatchAd) {
    if (IsFree() || GameData::Gold() >= price || isWatchAd) {
        return;
    }
    auto* const shop =
        dynamic_cast<ShopPanel*>(UIPanelManager::GetPanelNoIns(UIPanelType::ShopPanel));
    if (!shop || GameData::CurSelectType != curType || GameData::CurSelectIndex != index_) {
        return;
    }
    shop->RefreshGoldAdBtn(isUnlock);
}

}  // namespace game
