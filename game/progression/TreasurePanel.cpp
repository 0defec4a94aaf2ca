/*
 * Stops game time, draws one reward and shows it, then applies it once, or twice after a rewarded
 * advertisement, and closes. Awake binds the widgets and handlers; OnEnter draws rewardId, which
 * the handlers apply later. waitingX2_ links the advertisement request to its callback and is
 * cleared on entry, on exit and on payout.
 */
#include "game/progression/TreasurePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/SkillManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

namespace {

constexpr float kTakeBesideDoubleX = -220.f;

void PlaceTakeButton(engine::Button* button, float x) {
    if (!button) {
        return;
    }
    if (auto* const rect = button->gameObject().GetComponent<engine::RectTransform>()) {
        // Only x moves; the height set in the layout is kept.
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
    }
}

}  // namespace

void TreasurePanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Btn_select = BindWidget<engine::Button>(root, "m_Btn_select");
    m_Img_reward = BindWidget<engine::Image>(root, "m_Img_reward");
    m_Txt_reward = BindWidget<engine::Text>(root, "m_Txt_reward");
    m_Img_star1 = SkillChoice::BindStars(root, "m_Img_star1");
    m_Btn_get = BindWidget<engine::Button>(root, "m_Btn_get");
    m_Btn_getX2 = BindWidget<engine::Button>(root, "m_Btn_getX2");
    // Both buttons take the single reward, and a button that was not bound is skipped.
    for (const engine::Ref<engine::Button>& take : {m_Btn_select, m_Btn_get}) {
        if (engine::Button* const button = take.Get()) {
            button->onClick.AddListener(*this, &TreasurePanel::Take);
        }
    }
    if (engine::Button* const x2 = m_Btn_getX2.Get()) {
        x2->onClick.AddListener(*this, &TreasurePanel::OnGetX2Click);
    }
    SDKManager::Instance().RewardCallback.Add(this, &TreasurePanel::OnADGetComplete);
}

void TreasurePanel::OnEnter() {
    BasePanel::OnEnter();
    engine::Time::SetTimeScale(0.f);
    waitingX2_ = false;
    rewardId = SkillManager::Instance().RandomGetTheSkill();
    // A skill with one level cannot use a second upgrade, so the doubling button is hidden and the
    // take button moves to x 0.
    const bool single = rewardId == SkillChoice::kHomingShot;
    PlaceTakeButton(m_Btn_get.Get(), single ? 0.f : kTakeBesideDoubleX);
    SetShown(m_Btn_getX2, !single);
    SkillChoice::ShowStars(rewardId, m_Img_star1);
    SkillChoice::ShowIconAndName(rewardId, m_Img_reward.Get(), m_Txt_reward.Get());
}

void TreasurePanel::OnExit() {
    waitingX2_ = false;
    BasePanel::OnExit();
    // However the chest closes, game time runs again.
    engine::Time::SetTimeScale(1.f);
}

void TreasurePanel::BackToGame() {
    engine::Time::SetTimeScale(1.f);
    UIPanelManager::ClosePanel(*this);
}

void TreasurePanel::Take() {
    SkillChoice::Apply(rewardId);
    BackToGame();
}

void TreasurePanel::OnGetX2Click() {
    // Set before the request, so a reward delivered during the ShowAd call is still accepted.
    waitingX2_ = true;
    SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::TreasureX2);
}

void TreasurePanel::OnADGetComplete(ERewardType kind) {
    // The callback carries a reward kind, so other kinds are filtered out here, as are rewards
    // this chest did not ask for or that arrive while it is inactive.
    if (kind != ERewardType::TreasureX2 || !waitingX2_ || !gameObject().activeInHierarchy()) {
        return;
    }
    waitingX2_ = false;
    // Doubling means applying the same reward twice: two upgrades of the skill, or 600 gold
    // instead of 300.
    SkillChoice::Apply(rewardId);
    SkillChoice::Apply(rewardId);
    BackToGame();
}

}  // namespace game
