/*
 * Runs the skill pick as a loop of offer, choice and return to the game. Opening stops game time
 * and fills select1 to select3; a tap applies one of them, and a rewarded advertisement applies
 * all three. Both ways end in BackToGame, which shows the next queued offer or closes the panel.
 * The time scale is shared by the whole game, so each way out has to set it back to 1.
 */
#include "game/ui/ArmSelectPanel.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/SkillManager.h"
#include "game/data/GameData.h"
#include "game/progression/TutorialManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

void ArmSelectPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Btn_select1 = BindWidget<engine::Button>(root, "m_Btn_select1");
    m_Img_select1 = BindWidget<engine::Image>(root, "m_Img_select1");
    m_Txt_select1 = BindWidget<engine::Text>(root, "m_Txt_select1");
    m_Img_star1 = SkillChoice::BindStars(root, "m_Img_star1");
    m_Btn_select2 = BindWidget<engine::Button>(root, "m_Btn_select2");
    m_Img_select2 = BindWidget<engine::Image>(root, "m_Img_select2");
    m_Txt_select2 = BindWidget<engine::Text>(root, "m_Txt_select2");
    m_Img_star2 = SkillChoice::BindStars(root, "m_Img_star2");
    m_Btn_select3 = BindWidget<engine::Button>(root, "m_Btn_select3");
    m_Img_select3 = BindWidget<engine::Image>(root, "m_Img_select3");
    m_Txt_select3 = BindWidget<engine::Text>(root, "m_Txt_select3");
    m_Img_star3 = SkillChoice::BindStars(root, "m_Img_star3");
    m_Btn_getAll = BindWidget<engine::Button>(root, "m_Btn_getAll");
    m_Img_hand = BindWidget<engine::Image>(root, "m_Img_hand");
    const std::array<engine::Button*, kChoices> buttons = {m_Btn_select1.Get(), m_Btn_select2.Get(),
                                                           m_Btn_select3.Get()};
    for (int k = 0; k < kChoices; ++k) {
        if (engine::Button* const button = buttons[static_cast<std::size_t>(k)]) {
            // k is captured by value, so each button keeps its own index after the loop has moved
            // on.
            button->onClick.AddListener(*this, [this, k] { Select(k); });
        }
    }
    if (engine::Button* const all = m_Btn_getAll.Get()) {
        all->onClick.AddListener(*this, &ArmSelectPanel::OnGetAllClick);
    }
    // The callback reports rewards of every kind, so SelectAll filters for its own.
    SDKManager::Instance().RewardCallback.Add(this, &ArmSelectPanel::SelectAll);
}

void ArmSelectPanel::OnEnter() {
    // The object's active flag doubles as the "pick is open" state, so an open pick keeps its
    // choices and only the counter grows.
    if (gameObject().activeSelf()) {
        // Another level-up while a pick is open: it is offered once this one is taken.
        ++queued_;
        return;
    }
    BasePanel::OnEnter();
    engine::Time::SetTimeScale(0.f);
    SetShown(m_Img_hand, false);
    Offer();
}

void ArmSelectPanel::Offer() {
    // A reward still pending from an earlier pick must not apply to the new choices.
    waitingAll_ = false;
    // These are pointers to select1, select2 and select3, so writing through them sets the members
    // that are shown and applied later.
    const std::array<int*, kChoices> choices = Choices();
    bool firstOpening = false;
    if (GameData::TraceTutorial) {
        // A short draw is not mixed with gold: if two skills come back, all three choices become
        // gold and only the middle button stays.
        const std::vector<int> drawn = SkillManager::Instance().RandomGetThreeSkill();
        for (int k = 0; k < kChoices; ++k) {
            *choices[static_cast<std::size_t>(k)] =
                drawn.size() < kChoices ? SkillChoice::kGold : drawn[static_cast<std::size_t>(k)];
        }
    } else {
        // The fixed set gives select1 = 1, select2 = 3 and select3 = 2.
        for (int k = 0; k < kChoices; ++k) {
            *choices[static_cast<std::size_t>(k)] = kFirstChoices[static_cast<std::size_t>(k)];
        }
        firstOpening = true;
    }
    // Only a pick of three gold choices shrinks to the middle one; every other pick shows all
    // three buttons, also after such a pick.
    const bool allGold = std::all_of(choices.begin(), choices.end(),
                                     [](const int* id) { return *id == SkillChoice::kGold; });
    SetShown(m_Btn_select1, !allGold);
    SetShown(m_Btn_select2, true);
    SetShown(m_Btn_select3, !allGold);
    SkillChoice::ShowIconAndName(select1, m_Img_select1.Get(), m_Txt_select1.Get());
    SkillChoice::ShowIconAndName(select2, m_Img_select2.Get(), m_Txt_select2.Get());
    SkillChoice::ShowIconAndName(select3, m_Img_select3.Get(), m_Txt_select3.Get());
    SkillChoice::ShowStars(select1, m_Img_star1);
    SkillChoice::ShowStars(select2, m_Img_star2);
    SkillChoice::ShowStars(select3, m_Img_star3);
    // The hint is pushed last, when the middle button it targets is already shown and filled.
    if (firstOpening) {
        // The one-time hint on the homing shot; the tutorial screen stores that it was shown.
        TutorialManager::Instance().isTraceTutorial = true;
        UIPanelManager::PushPanel(UIPanelType::TutorialPanel, UIPanelLayer::Middle_0);
    }
}

void ArmSelectPanel::OnExit() {
    waitingAll_ = false;
    // Level-ups still queued are dropped when the panel exits.
    queued_ = 0;
    BasePanel::OnExit();
    // However the pick closes, game time runs again.
    engine::Time::SetTimeScale(1.f);
}

void ArmSelectPanel::BackToGame() {
    // With two queued, one is taken and one remains. The panel stays open and game time stays
    // stopped, since Offer does not touch the time scale.
    if (queued_ > 0) {
        --queued_;
        Offer();
        return;
    }
    engine::Time::SetTimeScale(1.f);
    UIPanelManager::ClosePanel(*this);
}

void ArmSelectPanel::Select(int k) {
    if (k < 0 || k >= kChoices) {
        return;
    }
    // Apply comes first, because BackToGame may draw a new offer over the same members.
    SkillChoice::Apply(*Choices()[static_cast<std::size_t>(k)]);
    BackToGame();
}

void ArmSelectPanel::OnGetAllClick() {
    // Set before the advertisement is requested, so that a reward arriving during the call is
    // accepted.
    waitingAll_ = true;
    SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::ArmSelectAll);
}

void ArmSelectPanel::SelectAll(ERewardType kind) {
    // Ignores other reward kinds, a reward this pick did not ask for, and one that arrives while
    // the panel is hidden.
    if (kind != ERewardType::ArmSelectAll || !waitingAll_ || !gameObject().activeInHierarchy()) {
        return;
    }
    // Cleared before applying, so a repeated callback cannot apply the choices twice.
    waitingAll_ = false;
    for (int* const choice : Choices()) {
        SkillChoice::Apply(*choice);
    }
    BackToGame();
}

}  // namespace game
