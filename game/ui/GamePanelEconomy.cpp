// The upgrade economy, the run's boosts and the quest bar of the main screen.
#include <algorithm>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/Pulse.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progression/QuestManager.h"
#include "game/squad/PlayerController.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

using engine::Button;
using engine::Image;
using engine::Text;

namespace {

// One of the three gold upgrades, as the buy and free level-up steps see it.
struct Upgrade {
    int type;  // CalLvCost's
    int* level;
    // This and the member pointers below name a member, not an object: the panel or manager is
    // supplied at each use, as in panel.*upgrade.need, so one constant serves whichever panel is
    // passed.
    int GamePanel::*need;
    bool GameManager::*usedAd;
    engine::Ref<Text> GamePanel::*costText;
    engine::Ref<Button> GamePanel::*button;
    const char* key;
    ERewardType reward;
};

const Upgrade kPower{0,
                     &GameData::PowerLv,
                     &GamePanel::powerUpNeed,
                     &GameManager::isUsedAdCoin1,
                     &GamePanel::m_Txt_powerGold,
                     &GamePanel::m_Btn_powerup,
                     "PowerLv",
                     ERewardType::PowerUp};
const Upgrade kSpeed{1,
                     &GameData::SpeedLv,
                     &GamePanel::speedUpNeed,
                     &GameManager::isUsedAdCoin2,
                     &GamePanel::m_Txt_speedGold,
                     &GamePanel::m_Btn_speedup,
                     "SpeedLv",
                     ERewardType::SpeedUp};
const Upgrade kSoldier{2,
                       &GameData::SoldierLv,
                       &GamePanel::soldierUpNeed,
                       &GameManager::isUsedAdCoin3,
                       &GamePanel::m_Txt_soldierGold,
                       &GamePanel::m_Btn_soldierup,
                       "SoldierLv",
                       ERewardType::SoldierUp};

void PlayLevelUpSound() {
    Framework::SoundSystem::Instance().Play(SoundDefine::GameLevelUp);
}

// The level is raised: store it, recompute the next cost and tell what depends on the level.
void AfterLevelUp(GamePanel& panel, const Upgrade& upgrade) {
    // Callers raise the level first: what is stored, and the next cost, are taken from the value
    // as it stands now.
    engine::PlayerPrefs::SetInt(upgrade.key, *upgrade.level);
    panel.*upgrade.need = GameData::CalLvCost(upgrade.type);
    if (Text* const cost = (panel.*upgrade.costText).Get()) {
        cost->SetText(std::to_string(panel.*upgrade.need));
    }
    if (upgrade.type == kSpeed.type) {
        Messenger::Broadcast(GameDefine::Listener::ShootSpeed);
    }
    GamePanel::ShowPurchase(panel.*upgrade.button);
}

void ShowSoldierPreview() {
    if (PlayerController* const squad = PlayerController::Instance()) {
        squad->UpdateSoldiersCountForLevel(GameData::SoldierLv);
    }
}

// A click has three outcomes. With gold 101 and a cost of 100 the level is bought and 1 gold
// stays; with gold 100 the purchase fails and showAd is called if the upgrade's advertisement is
// unused; with that used too, no level is gained. Opening the advertisement raises nothing here:
// the level and the used flag are set by the reward handler.
void Buy(GamePanel& panel, GameManager& gm, const Upgrade& upgrade, const auto& showAd) {
    const int cost = panel.*upgrade.need;
    if (GameData::Gold() > cost) {
        GameData::AddGold(-std::int64_t{cost});
        ++*upgrade.level;
        GameData::SaveGold();
        AfterLevelUp(panel, upgrade);
        if (upgrade.type == kSoldier.type) {
            ShowSoldierPreview();
        }
        gm.MoblieShake(engine::HapticType::kSuccess);
        PlayLevelUpSound();
    } else if (!(gm.*upgrade.usedAd)) {
        showAd(upgrade.reward);
    }
    panel.RefreshCoinAdUI();
}

// Gold is not spent, and no upper limit is checked. For soldiers the limit is tested in
// OnSoldierUpClick, before the advertisement is asked for.
void FreeLevelUp(GamePanel& panel, const Upgrade& upgrade) {
    ++*upgrade.level;
    AfterLevelUp(panel, upgrade);
    if (upgrade.type == kSoldier.type) {
        GameData::SaveGold();
        ShowSoldierPreview();
    }
}

void ShowCd(const engine::Ref<Image>& cd) {
    if (Image* const image = cd.Get()) {
        image->SetFillAmount(1.f);
        image->gameObject().SetActive(true);
    }
}

}  // namespace

std::string GamePanel::CooldownText(float fill) {
    // The cut to whole seconds plus 1 rounds a started second up: fill 0.5 gives 15 + 1, "16s",
    // and fill 0 gives "1s". Fill 1 would give 31, which the min on the next line brings down to
    // "30s".
    const int seconds = static_cast<int>(std::clamp(fill, 0.f, 1.f) * kCooldownSeconds) + 1;
    return std::to_string(std::min(seconds, static_cast<int>(kCooldownSeconds))) + "s";
}

void GamePanel::RefreshCoinAdUI() {
    GameManager& gm = *gM;
    for (const Upgrade* upgrade : {&kPower, &kSpeed, &kSoldier}) {
        const Button* const button = (this->*upgrade->button).Get();
        // The icon is found by position as the button's first child, so moving another child in
        // front of it in the layout would put the sprite on the wrong object or on none.
        engine::Transform* const icon = button ? button->transform().GetChild(0) : nullptr;
        Image* const image = icon ? icon->gameObject().GetComponent<Image>() : nullptr;
        if (!image) {
            continue;
        }
        // Once the advertisement is used the coin icon is shown even when gold is short, since no
        // advertisement can be offered.
        const bool coin = GameData::Gold() >= this->*upgrade->need || gm.*upgrade->usedAd;
        image->SetSprite(coin ? gm.coin() : gm.ad());
    }
}

void GamePanel::OnPowerUpClick() {
    Buy(*this, *gM, kPower, [this](ERewardType type) { ShowRewardAd(type); });
}

void GamePanel::OnSpeedUpClick() {
    Buy(*this, *gM, kSpeed, [this](ERewardType type) { ShowRewardAd(type); });
}

void GamePanel::OnSoldierUpClick() {
    // At the limit the click does nothing: neither gold nor an advertisement may raise the level
    // further.
    if (GameData::SoldierLv >= GameData::SoldierMaxNum) {
        return;
    }
    Buy(*this, *gM, kSoldier, [this](ERewardType type) { ShowRewardAd(type); });
}

void GamePanel::PowerUp() {
    FreeLevelUp(*this, kPower);
}

void GamePanel::SpeedUp() {
    FreeLevelUp(*this, kSpeed);
}

void GamePanel::SoldierUp() {
    FreeLevelUp(*this, kSoldier);
}

void GamePanel::OnPowerUp(ERewardType type) {
    if (type != ERewardType::PowerUp) {
        return;
    }
    PlayLevelUpSound();
    PowerUp();
    // The flag is set before the icons are refreshed, because RefreshCoinAdUI reads it to choose
    // the coin icon.
    gM->isUsedAdCoin1 = true;
    RefreshCoinAdUI();
}

void GamePanel::OnSpeedUp(ERewardType type) {
    if (type != ERewardType::SpeedUp) {
        return;
    }
    PlayLevelUpSound();
    SpeedUp();
    gM->isUsedAdCoin2 = true;
    RefreshCoinAdUI();
}

void GamePanel::OnSoldierUp(ERewardType type) {
    if (type != ERewardType::SoldierUp) {
        return;
    }
    PlayLevelUpSound();
    SoldierUp();
    gM->isUsedAdCoin3 = true;
    RefreshCoinAdUI();
}

// --- boosts ----------------------------------------------------------------------------------

bool GamePanel::IsFreeBoost(ERewardType boost, int level) {
    // The click handlers and RefreshBoostAdMarks ask the same question here, so the mark on a
    // button and what its click does agree.
    switch (boost) {
        case ERewardType::GameTreasure:
        case ERewardType::GamePowerX2:
            return level == 2;
        case ERewardType::GameMagnet:
            return level == 1;
        default:
            return false;
    }
}

void GamePanel::ShowPurchase(const engine::Ref<Button>& button) {
    if (Button* const b = button.Get()) {
        Pulse(b->transform());
    }
}

void GamePanel::RefreshBoostAdMarks() const {
    const std::pair<const engine::Ref<Button>*, ERewardType> boosts[] = {
        {&m_Btn_box, ERewardType::GameTreasure},
        {&m_Btn_powerx2, ERewardType::GamePowerX2},
        {&m_Btn_magnet, ERewardType::GameMagnet}};
    // On level 2 the treasure and double power marks are hidden and the magnet's is shown; on
    // level 1 it is the other way round, and from level 3 on all three show. A button without an
    // "Ad" child is passed over.
    for (const auto& [button, boost] : boosts) {
        if (const Button* const b = button->Get()) {
            if (engine::Transform* const mark = b->transform().Find("Ad")) {
                mark->gameObject().SetActive(!IsFreeBoost(boost, GameData::Level));
            }
        }
    }
}

void GamePanel::OnBoxClick() {
    if (IsFreeBoost(ERewardType::GameTreasure, GameData::Level)) {
        // The free case calls the reward handler directly with its own type, so a free boost does
        // the same as one earned by an advertisement.
        OnBoxEvent(ERewardType::GameTreasure);
    } else {
        ShowRewardAd(ERewardType::GameTreasure);
    }
}

void GamePanel::OnPowerX2Click() {
    if (IsFreeBoost(ERewardType::GamePowerX2, GameData::Level)) {
        OnPowerX2Reward(ERewardType::GamePowerX2);
    } else {
        ShowRewardAd(ERewardType::GamePowerX2);
    }
}

void GamePanel::OnMagnetClick() {
    if (IsFreeBoost(ERewardType::GameMagnet, GameData::Level)) {
        OnMagnetReward(ERewardType::GameMagnet);
    } else {
        ShowRewardAd(ERewardType::GameMagnet);
    }
}

void GamePanel::OnBoxEvent(ERewardType type) {
    if (type != ERewardType::GameTreasure) {
        return;
    }
    UIPanelManager::PushPanel(UIPanelType::TreasurePanel, UIPanelLayer::Middle_1);
    if (Image* const cd = m_Img_cd1.Get()) {
        if (Text* const text = m_Txt_cd1.Get()) {
            SetCd(*cd, *text);
        }
    }
    // Free boosts are counted too, as they pass through this handler.
    ++GameData::AdNumAdd;
}

void GamePanel::OnPowerX2Reward(ERewardType type) {
    if (type != ERewardType::GamePowerX2) {
        return;
    }
    // The doubled power is set on the manager whether or not a squad exists; just its visible
    // effect needs one.
    gM->powerX2 = 2;
    if (PlayerController* const squad = PlayerController::Instance()) {
        SetShown(squad->powerX2Eff, true);
    }
    ShowCd(m_Img_cd2);
    ++GameData::AdNumAdd;
}

void GamePanel::OnMagnetReward(ERewardType type) {
    if (type != ERewardType::GameMagnet) {
        return;
    }
    gM->magnetBuff = true;
    ShowCd(m_Img_cd3);
    ++GameData::AdNumAdd;
}

void GamePanel::SetCd(Image& cd, Text& cdtxt) {
    cd.gameObject().SetActive(true);
    cd.SetFillAmount(1.f);
    cdtxt.SetText(CooldownText(1.f));
    // The tween outlives this call, so its lambdas hold handles and test them: the widgets may be
    // destroyed during the 30 seconds, and the plain references would then dangle.
    const engine::Ref<Image> image(cd);
    const engine::Ref<Text> text(cdtxt);
    // Real time: the treasure screen that opens with it stops game time.
    engine::DoFillAmount(cd, 0.f, kCooldownSeconds)
        .SetUpdate(true)
        .OnUpdate([image, text] {
            if (image && text) {
                text->SetText(CooldownText(image->fillAmount()));
            }
        })
        .OnComplete([image] {
            if (image) {
                image->gameObject().SetActive(false);
            }
        });
}

// --- quest bar -------------------------------------------------------------------------------

void GamePanel::RefreshQuestBar() {
    if (Text* const description = m_Txt_questDes.Get()) {
        description->SetText(QuestManager::Instance().GetTheDes());
    }
    const int pro = GameData::curQuestPro;
    const int total = GameData::curQuestProTotal;
    if (Text* const progress = m_Txt_questProgress.Get()) {
        progress->SetText(std::to_string(pro) + "/" + std::to_string(total));
    }
    // A target of 0 is no quest yet (a fresh record before the first draw): nothing to claim.
    SetShown(m_Img_getEff, total > 0 && pro >= total);
    if (Image* const bar = m_Img_questBar.Get()) {
        // A record of 3 out of 10 fills the bar to 0.3. With a target of 0 the division is avoided
        // and the bar is shown full, though without the claim mark.
        bar->SetFillAmount(total > 0 ? static_cast<float>(pro) / static_cast<float>(total) : 1.f);
    }
}

void GamePanel::UpdateQuestPro() {
    RefreshQuestBar();
    RefreshCoinAdUI();
}

void GamePanel::OnQuestClick() {
    // Both the quest bar and the claim mark lead here, so the click can come at any time and is
    // ignored until the target is reached. A target of 0 would otherwise count as reached at once.
    if (GameData::curQuestProTotal <= 0 || GameData::curQuestPro < GameData::curQuestProTotal) {
        return;
    }
    spdlog::info("获取奖励");
    ++GameData::curQuestNum;
    engine::PlayerPrefs::SetInt("CurQuestNum", GameData::curQuestNum);
    engine::Time::SetTimeScale(1.f);
    // The callback may run after the panel is gone, so it keeps a handle and tests it instead of
    // holding the bare pointer.
    const engine::Ref<GamePanel> self(this);
    gM->AddMoneyAnimation(
        kQuestReward,
        [self] {
            if (self) {
                self->RefreshCoinAdUI();
            }
        },
        true);
    // The claimed quest is done: a new one of another kind is drawn (after the gold above has
    // been counted towards the old one).
    QuestManager::Instance().SetNextQuest(false);
    RefreshQuestBar();
    // The refresh may have shown the mark for the new quest; it is hidden in any case right after
    // a claim, and the next refresh decides anew.
    SetShown(m_Img_getEff, false);
}

}  // namespace game
