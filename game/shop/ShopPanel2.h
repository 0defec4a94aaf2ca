#pragma once

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Coroutine.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
struct Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameManager;

// The lobby's skin shop: eleven skins on two pages (index 0, the starting skin, always owned).
// Gold buys a random skin not yet owned on the current page at a price that rises by 500 with
// every purchase; the purchase is drawn and stored (gold, ownership, count) the moment it is
// paid, and a ring running over the page's unowned slots then reveals it. An owned skin is
// selected for the squad. A rewarded video pays 500 gold.
class ShopPanel2 final : public BasePanel {
public:
    static constexpr int kSkinCount = 11;
    static constexpr int kPriceStep = 500;
    // Page 0 sells skins 1 to 5, page 1 skins 6 to 10.
    static constexpr int kPageSize = 5;
    static constexpr int kAdGold = 500;

    // The price after `buyNum` purchases, held to the int range.
    static int PriceFor(int buyNum);
    // The skins of a page not owned yet, in ascending order.
    static std::vector<int> GetTheDoNotOwn(int page);
    static bool IsOwned(int index);

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;
    void OnResume() override;
    void Update() override;

    // Dresses the squad in skin `index` when it is owned (index 0 always).
    void SelectSkin(int index);
    void RefreshUI(bool isAwake);
    void OnAdReward(ERewardType eRewardType);
    void AwaitGoldAd(ERewardType kind) { goldAdKind_ = kind; }
    void Buy();
    void TurnPage(int step);
    void SetCircle(engine::Transform* parent, bool active);

    engine::Ref<engine::Button> m_Btn_close;
    engine::Ref<engine::Text> m_Txt_gold;
    engine::Ref<engine::Image> m_Img_bg1;
    std::array<engine::Ref<engine::Button>, kSkinCount> SelectBtns;
    engine::Ref<engine::Button> m_Btn_buy;
    engine::Ref<engine::Text> m_Txt_buyNum;
    engine::Ref<engine::Button> m_Btn_adGold;
    engine::Ref<engine::Button> m_Btn_right;
    engine::Ref<engine::Button> m_Btn_left;
    int CurSelectIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> skins;
    std::vector<engine::Ref<engine::GameObject>> contents;
    int m_curIndex = 0;
    int curPrice = kPriceStep;
    int buyNum = 0;
    bool m_isAnim = false;
    const engine::Sprite* spriteUnknown = nullptr;
    const engine::Sprite* spriteGet = nullptr;
    float rotationSpeed = 0.5f;
    bool isBuffAnim = false;
    int turnsNum = 3;
    int randomIndex = -1;
    engine::Ref<engine::GameObject> image_quan;
    engine::Ref<engine::Transform> buffParent;
    std::vector<int> m_doNotOwnlist;

private:
    // The ring visits the page's slots and stops on the skin already won; it ends (at the
    // latest after its turns) whether or not that skin has a slot on the page.
    engine::Coroutine UpgradeBuffAnim(std::vector<int> candidates);
    void EndBuffAnim();
    // The skin a slot of the current page shows.
    int SkinOfSlot(int slot) const;
    engine::Transform* SlotOf(int skin) const;
    void ShowPage(int page);

    engine::Ref<GameManager> gm;
    engine::Ref<engine::GameObject> curSelectSkin;
    ERewardType goldAdKind_ = ERewardType::None;
    std::uint64_t buffAnim_ = 0;
};

}  // namespace game
