/*
 * Runs the paged skin shop, where gold buys a random unowned skin of the current page. Buy draws
 * the winner, pays and stores the result at once, then starts UpgradeBuffAnim, which only reveals
 * what is already decided. While m_isAnim is set, buying and page turns are refused, because the
 * coroutine relies on the current page and its slots staying put. Ownership is read from
 * PlayerPrefs each time it is needed, so RefreshUI can be called at any point to bring the buttons
 * up to date.
 */
#include "game/shop/ShopPanel2.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/tween/TweenCreators.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/data/GoldPurse.h"
#include "game/flow/GameManager.h"
#include "game/services/SDKManager.h"
#include "game/shop/ShopGoldAd.h"
#include "game/shop/SkinPreviews.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

namespace {

// Skin 3 is stored under SkinOwn_3. Index 0 never reaches storage on reading, because IsOwned
// answers for it first.
std::string OwnKey(int index) {
    return "SkinOwn_" + std::to_string(index);
}

// The ring's place on a slot.
constexpr glm::vec3 kRingOffset{0.f, 7.f, 0.f};

}  // namespace

// No purchases give 500 and three give 3 * 500 + 500 = 2000. The product is formed as long long so
// that a huge count cannot overflow int before the sum is clamped; a negative count is treated as
// 0.
int ShopPanel2::PriceFor(int buyNum) {
    return GoldPurse::ClampedSum(static_cast<long long>(std::max(buyNum, 0)) * kPriceStep,
                                 kPriceStep);
}

bool ShopPanel2::IsOwned(int index) {
    return index == 0 || engine::PlayerPrefs::GetInt(OwnKey(index), 0) == 1;
}

// Page 0 covers indices 1 to 5, leaving out the starting skin; any other page number gives 6 to
// 10.
std::vector<int> ShopPanel2::GetTheDoNotOwn(int page) {
    const int first = page == 0 ? 1 : 1 + kPageSize;
    std::vector<int> unowned;
    for (int index = first; index < first + kPageSize; ++index) {
        if (!IsOwned(index)) {
            unowned.push_back(index);
        }
    }
    return unowned;
}

void ShopPanel2::Awake() {
    const engine::GameObject& root = gameObject();
    m_Btn_close = BindWidget<engine::Button>(root, "m_Btn_close");
    m_Txt_gold = BindWidget<engine::Text>(root, "m_Txt_gold");
    m_Img_bg1 = BindWidget<engine::Image>(root, "m_Img_bg1");
    for (int i = 0; i < kSkinCount; ++i) {
        // The first button carries no number and the rest count from 2: i = 1 binds m_Btn_select2
        // and i = 10 binds m_Btn_select11.
        const std::string name = i == 0 ? "m_Btn_select" : "m_Btn_select" + std::to_string(i + 1);
        SelectBtns[static_cast<std::size_t>(i)] = BindWidget<engine::Button>(root, name);
        if (engine::Button* const button = SelectBtns[static_cast<std::size_t>(i)].Get()) {
            button->onClick.AddListener(*this, [this, i] { SelectSkin(i); });
        }
    }
    m_Btn_buy = BindWidget<engine::Button>(root, "m_Btn_buy");
    m_Txt_buyNum = BindWidget<engine::Text>(root, "m_Txt_buyNum");
    m_Btn_adGold = BindWidget<engine::Button>(root, "m_Btn_adGold");
    m_Btn_right = BindWidget<engine::Button>(root, "m_Btn_right");
    m_Btn_left = BindWidget<engine::Button>(root, "m_Btn_left");
    gm = &GameManager::Instance();
    // A negative stored count is raised to 0, so the price never starts below one step.
    buyNum = std::max(engine::PlayerPrefs::GetInt("SkinBuyNum", 0), 0);
    if (engine::Button* const close = m_Btn_close.Get()) {
        close->onClick.AddListener(*this, [this] { UIPanelManager::ClosePanel(*this); });
    }
    SDKManager::Instance().RewardCallback.Add(this, &ShopPanel2::OnAdReward);
    if (engine::Button* const buy = m_Btn_buy.Get()) {
        buy->onClick.AddListener(*this, &ShopPanel2::Buy);
    }
    if (engine::Button* const adGold = m_Btn_adGold.Get()) {
        adGold->onClick.AddListener(*this, [] {
            ShopGoldAd::Request(ERewardType::CommonAddGold);
            SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::CommonAddGold);
        });
    }
    if (engine::Button* const right = m_Btn_right.Get()) {
        right->onClick.AddListener(*this, [this] { TurnPage(1); });
    }
    if (engine::Button* const left = m_Btn_left.Get()) {
        left->onClick.AddListener(*this, [this] { TurnPage(-1); });
    }
    SetShown(image_quan, false);
    ShowPage(m_curIndex);
    RefreshUI(true);
    SelectSkin(0);
}

void ShopPanel2::OnEnter() {
    BasePanel::OnEnter();
    // Awake loads the count but not the price; it is worked out here, before Buy compares it with
    // the player's gold.
    curPrice = PriceFor(buyNum);
    m_doNotOwnlist = GetTheDoNotOwn(m_curIndex);
}

void ShopPanel2::OnResume() {
    gameObject().SetActive(true);
}

void ShopPanel2::OnExit() {
    // A gold reward that arrives after the shop has closed finds no matching request and is not
    // paid here.
    goldAdKind_ = ERewardType::None;
    // The purchase is stored already; only its show stops.
    EndBuffAnim();
    BasePanel::OnExit();
}

void ShopPanel2::Update() {
    if (engine::Text* const gold = m_Txt_gold.Get()) {
        gold->SetText(std::to_string(GameData::Gold()));
    }
    if (engine::Text* const price = m_Txt_buyNum.Get()) {
        price->SetText(std::to_string(curPrice));
    }
    // Paging is greyed out during the reveal; TurnPage refuses it as well.
    for (const engine::Ref<engine::Button>& page : {m_Btn_left, m_Btn_right}) {
        if (engine::Button* const button = page.Get()) {
            button->SetInteractable(!m_isAnim);
        }
    }
    SkinPreviews::TurnWithFinger(curSelectSkin.Get(), rotationSpeed);
}

// Background and icon visibility follow ownership on every call. The icon pictures do not change,
// so they are loaded only when isAwake is true; file numbers start at 1, so skin 0 uses UI/Role/1.
void ShopPanel2::RefreshUI(bool isAwake) {
    for (int i = 0; i < kSkinCount; ++i) {
        engine::Button* const button = SelectBtns[static_cast<std::size_t>(i)].Get();
        if (!button) {
            continue;
        }
        const bool owned = IsOwned(i);
        if (auto* const background = button->gameObject().GetComponent<engine::Image>()) {
            background->SetSprite(owned ? spriteGet : spriteUnknown);
        }
        engine::Transform* const icon = button->transform().GetChild(0);
        if (!icon) {
            continue;
        }
        icon->gameObject().SetActive(owned);
        if (isAwake) {
            if (auto* const picture = icon->gameObject().GetComponent<engine::Image>()) {
                picture->SetSprite(
                    engine::Resources::Load<engine::Sprite>("UI/Role/" + std::to_string(i + 1)));
            }
        }
    }
}

void ShopPanel2::SelectSkin(int index) {
    // Buttons of unowned skins stay clickable, so this check is what turns such a click into
    // nothing.
    if (index < 0 || index >= kSkinCount || !IsOwned(index)) {
        return;
    }
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, index, true);
    CurSelectIndex = index;
    curSelectSkin = SkinPreviews::ShowOnly(skins, index);
    engine::PlayerPrefs::SetInt("SkinSelectIndex", index);
}

void ShopPanel2::TurnPage(int step) {
    if (m_isAnim) {
        return;
    }
    // With two pages last is 1, so stepping left from page 0 or right from page 1 stays put. An
    // empty list gives 0 instead of -1, keeping the clamp's upper bound from falling below its
    // lower one.
    const int last = std::max(static_cast<int>(contents.size()) - 1, 0);
    ShowPage(std::clamp(m_curIndex + step, 0, last));
    m_doNotOwnlist = GetTheDoNotOwn(m_curIndex);
}

// Shows one page and hides the others. buffParent becomes the first child of the page's first
// child, whose children are the slots the ring visits; it stays null if the page lacks that
// nesting, and the reveal then has no slots to run over.
void ShopPanel2::ShowPage(int page) {
    m_curIndex = page;
    buffParent = nullptr;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        engine::GameObject* const content = contents[i].Get();
        if (!content) {
            continue;
        }
        const bool shown = static_cast<int>(i) == page;
        content->SetActive(shown);
        if (shown) {
            engine::Transform* const frame = content->transform().GetChild(0);
            buffParent = frame ? frame->GetChild(0) : nullptr;
        }
    }
}

void ShopPanel2::OnAdReward(ERewardType eRewardType) {
    // The reward must be the one requested while this shop was open. The mark is cleared before
    // paying, so one request pays at most once.
    if (eRewardType != ERewardType::CommonAddGold || goldAdKind_ != eRewardType ||
        !gameObject().activeInHierarchy()) {
        return;
    }
    goldAdKind_ = ERewardType::None;
    gm->AddMoneyAnimation(kAdGold, {}, true);
}

void ShopPanel2::Buy() {
    if (m_isAnim) {
        return;
    }
    // Read afresh from storage rather than from m_doNotOwnlist, which is not updated by a
    // purchase.
    const std::vector<int> candidates = GetTheDoNotOwn(m_curIndex);
    if (candidates.empty() || GameData::Gold() < curPrice) {
        return;
    }
    // The winner is drawn and everything the purchase changes is stored together, before the
    // show: quitting during the roulette keeps what was paid for.
    randomIndex = candidates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // Payment must come before the count rises: with two earlier purchases this takes 1500, and
    // only then does the price become 2000 for the next one.
    GoldPurse::Pay(curPrice);
    buyNum = GoldPurse::ClampedSum(buyNum, 1);
    curPrice = PriceFor(buyNum);
    engine::PlayerPrefs::SetInt("SkinBuyNum", buyNum);
    engine::PlayerPrefs::SetInt(OwnKey(randomIndex), 1);
    // A failed save is logged and nothing is rolled back; the purchase stands and the reveal goes
    // on.
    if (!engine::PlayerPrefs::Save()) {
        spdlog::error("ShopPanel2: the purchase of skin {} could not be saved yet", randomIndex);
    }
    m_isAnim = true;
    // The candidates are passed by value, so the coroutine's frame holds its own copy after Buy
    // returns. They were listed before the winner was stored as owned and therefore still include
    // it.
    buffAnim_ = engine::StartCoroutine(*this, UpgradeBuffAnim(candidates));
}

// Page 0 also shows the starting skin, so its slot number is the skin index. Page 1 starts at skin
// 6: slot 0 is 6 and slot 4 is 10.
int ShopPanel2::SkinOfSlot(int slot) const {
    return m_curIndex == 0 ? slot : slot + 1 + kPageSize;
}

engine::Transform* ShopPanel2::SlotOf(int skin) const {
    engine::Transform* const slots = buffParent.Get();
    if (!slots) {
        return nullptr;
    }
    for (int slot = 0; slot < slots->childCount(); ++slot) {
        if (SkinOfSlot(slot) == skin) {
            return slots->GetChild(slot);
        }
    }
    return nullptr;
}

void ShopPanel2::SetCircle(engine::Transform* parent, bool active) {
    engine::GameObject* const ring = image_quan.Get();
    if (!ring) {
        return;
    }
    // With a null parent the ring stays where it is and only its visibility changes. Otherwise its
    // local position and scale are reset, so it sits the same way on each slot.
    if (parent) {
        ring->transform().SetParent(parent, false);
        ring->transform().SetLocalPosition(kRingOffset);
        ring->transform().SetLocalScale(glm::vec3(1.f));
    }
    ring->SetActive(active);
}

engine::Coroutine ShopPanel2::UpgradeBuffAnim(std::vector<int> candidates) {
    isBuffAnim = true;
    const int winner = randomIndex;
    // With a single candidate there is nothing to roulette through, so the ring goes to it after a
    // short pause.
    if (candidates.size() == 1) {
        co_await engine::WaitForSecondsRealtime{0.3f};
        SetCircle(SlotOf(winner), true);
    } else {
        // This pointer is held across many waits. It stays the current page's slot list because
        // TurnPage does nothing while m_isAnim is set.
        engine::Transform* const slots = buffParent.Get();
        const int slotCount = slots ? slots->childCount() : 0;
        bool stopped = false;
        for (int turn = 0; turn < turnsNum && !stopped; ++turn) {
            const bool lastTurn = turn + 1 == turnsNum;
            for (int slot = 0; slot < slotCount && !stopped; ++slot) {
                // Every slot costs a wait, even an owned one the ring does not move to. With three
                // turns, six slots and the winner in slot 4, two quick turns take 12 * 0.1 = 1.2
                // seconds and the slow one 5 * 0.3 = 1.5.
                co_await engine::WaitForSecondsRealtime{lastTurn ? 0.3f : 0.1f};
                const int skin = SkinOfSlot(slot);
                if (std::find(candidates.begin(), candidates.end(), skin) != candidates.end()) {
                    SetCircle(slots->GetChild(slot), true);
                }
                // The winner can stop the ring only on the last turn; earlier turns pass over it
                // like any other candidate.
                stopped = lastTurn && skin == winner;
            }
        }
    }
    isBuffAnim = false;
    co_await engine::NextFrame{};
    if (engine::Transform* const slot = SlotOf(winner)) {
        engine::NewSequence(&slot->gameObject())
            .Append(engine::DoScale(*slot, 1.2f, 1.f))
            .Append(engine::DoScale(*slot, 1.f, 0.5f))
            .SetUpdate(true);
    }
    CurSelectIndex = winner;
    m_isAnim = false;
    spdlog::info("CurSelectIndex:{}", winner);
    co_await engine::WaitForSecondsRealtime{0.2f};
    SetCircle(nullptr, false);
    RefreshUI(false);
    // Zero means no reveal is running, so a later EndBuffAnim does not try to stop a finished
    // coroutine.
    buffAnim_ = 0;
}

// Stops a reveal at any stage and does the tidying the coroutine would have done itself: flags
// cleared, ring hidden, buttons refreshed. The bought skin then shows as owned, since Buy stored
// it before the reveal. With no reveal running it only repeats that reset.
void ShopPanel2::EndBuffAnim() {
    if (buffAnim_ != 0) {
        engine::StopCoroutine(*this, buffAnim_);
        buffAnim_ = 0;
    }
    isBuffAnim = false;
    m_isAnim = false;
    SetCircle(nullptr, false);
    RefreshUI(false);
}

}  // namespace game
