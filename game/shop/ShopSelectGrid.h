#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// One skin tile of the fragment shop: locked with "have/need" fragments until enough are
// collected, then its gold price and a buy button; bought, it can be selected for the squad.
// It counts the fragments granted while the shop exists ("SkinUnlock") and stores them.
class ShopSelectGrid final : public engine::Component {
public:
    // Gold price and fragments needed by shop type 0, 1, 2.
    static int PriceOf(int type);

    void Awake() override;
    void OnDestroy() override;

    void Init(int type, int index);
    void InitFree();
    void RefreshUI();
    void Buy();
    // Listener of "SkinSelect".
    void Select(int type, int index, bool isOwn);
    // Listener of "SkinUnlock": fragments for this tile's skin.
    void TryUnlock(int type, int index, int addFragNum);
    // Listener of "RefreshAdIcon".
    void RefreshCoinAdUI(bool isWatchAd);

    engine::Ref<engine::GameObject> lockGroup;
    engine::Ref<engine::GameObject> getObj;
    engine::Ref<engine::GameObject> getObj2;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::GameObject> goldIconObj;
    engine::Ref<engine::Text> txtlockNum;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Image> txtPriceObj;
    engine::Ref<engine::Image> imgSkin;
    engine::Ref<engine::Image> imgSkin2;
    engine::Ref<engine::Button> buy;
    int price = 0;
    int fragNum = 0;
    int adLockNeedNum = 0;
    int index_ = 0;
    bool isUnlock = false;
    bool isOwn = false;
    int curType = 0;

private:
    bool IsFree() const { return curType == 0 && index_ == 0; }
    void SetPicture() const;
    void WireTileButton(bool owned);

    bool listening_ = false;
};

}  // namespace game
