/*
 * Runs the main screen from lobby to run and back. Awake binds the widgets, wires the buttons and
 * joins the message bus, OnEnter refreshes the lobby, and Update serves either the lobby texts or
 * the run's progress bar and pause key, by game state. A run begins in two steps: OnPlay or
 * OnInfinity chooses the mode and may open the skin trial, then OnStart starts the run with the
 * mode kept in the game manager. The bus events GameBack and GameRestart bring the start button
 * back for the next run.
 */
#include "game/ui/GamePanel.h"

#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/flow/RunStart.h"
#include "game/progression/QuestManager.h"
#include "game/progression/TutorialManager.h"
#include "game/services/SDKManager.h"
#include "game/squad/PlayerController.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/LevelProgress.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

using engine::Button;
using engine::Image;
using engine::Text;

namespace {

void SetText(const engine::Ref<Text>& text, const std::string& value) {
    if (Text* const t = text.Get()) {
        t->SetText(value);
    }
}

// The level row's skin trial is not offered: the skin is already earned, the row offers skin
// 1, or it is the first level.
bool NoSkinTrial(int level) {
    const ExcelData::TrackLevel* const row = GameTable::LevelRow(level);
    if (!row) {
        spdlog::error("GamePanel: no level row {}; the run starts without a skin trial", level);
        // Answering true lets OnPlay go on to the camera instead of opening a trial for a row that
        // does not exist.
        return true;
    }
    // Level 1 gives true whatever its row offers; on a later level whose row offers skin 5, the
    // answer is true once IsEnoughFrag(5) holds.
    return GameData::IsEnoughFrag(row->SkinExperience()) || row->SkinExperience() == 1 ||
           level == 1;
}

}  // namespace

// The order matters: GoldEndPosSet reads the gold icon that BindWidgets has just bound, and
// WireButtons reads gM and uses sdM, so both managers are taken first.
void GamePanel::Awake() {
    BindWidgets();
    GoldEndPosSet();
    gM = &GameManager::Instance();
    sdM = &SDKManager::Instance();

    SetShown(group1, true);
    SetShown(group2, false);
    SetShown(m_Img_getEff, false);
    WireButtons();

    // Subscribed last, so that no event reaches a handler before the widgets and managers it uses
    // are set.
    Messenger::AddListener(GameDefine::Listener::GameBack, this, &GamePanel::GameBack);
    Messenger::AddListener(GameDefine::Listener::GameRestart, this, &GamePanel::GameRestart);
    Messenger::AddListener(GameDefine::Listener::GamePanelUI, this, &GamePanel::UpdateQuestPro);
    Messenger::AddListener(GameDefine::Listener::PlayerSkillLevelUpUI, this,
                           &GamePanel::SetSkillUI);
    Messenger::AddListener(GameDefine::Listener::LevelUp, this, &GamePanel::OnSquadLevelUp);
}

// Mirrors the five bus subscriptions of Awake with the same event, object and method; one added
// there needs its removal here, or the bus would go on calling a destroyed panel.
void GamePanel::OnDestroy() {
    Messenger::RemoveListener(GameDefine::Listener::GameBack, this, &GamePanel::GameBack);
    Messenger::RemoveListener(GameDefine::Listener::GameRestart, this, &GamePanel::GameRestart);
    Messenger::RemoveListener(GameDefine::Listener::GamePanelUI, this, &GamePanel::UpdateQuestPro);
    Messenger::RemoveListener(GameDefine::Listener::PlayerSkillLevelUpUI, this,
                              &GamePanel::SetSkillUI);
    Messenger::RemoveListener(GameDefine::Listener::LevelUp, this, &GamePanel::OnSquadLevelUp);
}

// Each name must match an object under this panel's node. A widget that is not found leaves an
// empty handle, which the code using it tests before use.
void GamePanel::BindWidgets() {
    const engine::GameObject& root = gameObject();
    group1 = BindWidget<engine::GameObject>(root, "group1");
    group2 = BindWidget<engine::GameObject>(root, "group2");
    m_Btn_setting = BindWidget<Button>(root, "m_Btn_setting");
    m_Btn_goldbg = BindWidget<Button>(root, "m_Btn_goldbg");
    m_Txt_gold = BindWidget<Text>(root, "m_Txt_gold");
    m_Img_gold = BindWidget<Image>(root, "m_Img_gold");
    m_Txt_bullet = BindWidget<Text>(root, "m_Txt_bullet");
    m_Txt_lv = BindWidget<Text>(root, "m_Txt_lv");
    m_Btn_play = BindWidget<Button>(root, "m_Btn_play");
    m_Btn_infinte = BindWidget<Button>(root, "m_Btn_infinte");
    m_Img_shopBg = BindWidget<Image>(root, "m_Img_shopBg");
    m_Btn_shop = BindWidget<Button>(root, "m_Btn_shop");
    m_Btn_offline = BindWidget<Button>(root, "m_Btn_offline");
    m_Txt_offline = BindWidget<Text>(root, "m_Txt_offline");
    m_Btn_camp = BindWidget<Button>(root, "m_Btn_camp");
    m_Img_powerUpBg = BindWidget<Image>(root, "m_Img_powerUpBg");
    m_Txt_powerlv = BindWidget<Text>(root, "m_Txt_powerlv");
    m_Btn_powerup = BindWidget<Button>(root, "m_Btn_powerup");
    m_Txt_powerGold = BindWidget<Text>(root, "m_Txt_powerGold");
    m_Img_redPoint1 = BindWidget<Image>(root, "m_Img_redPoint1");
    m_Txt_speedlv = BindWidget<Text>(root, "m_Txt_speedlv");
    m_Btn_speedup = BindWidget<Button>(root, "m_Btn_speedup");
    m_Txt_speedGold = BindWidget<Text>(root, "m_Txt_speedGold");
    m_Img_redPoint2 = BindWidget<Image>(root, "m_Img_redPoint2");
    m_Img_soldierupBar = BindWidget<Image>(root, "m_Img_soldierupBar");
    m_Img_soldierupBar2 = BindWidget<Image>(root, "m_Img_soldierupBar2");
    m_Txt_soldierlv = BindWidget<Text>(root, "m_Txt_soldierlv");
    m_Btn_soldierup = BindWidget<Button>(root, "m_Btn_soldierup");
    m_Txt_soldierGold = BindWidget<Text>(root, "m_Txt_soldierGold");
    m_Img_redPoint3 = BindWidget<Image>(root, "m_Img_redPoint3");
    m_Btn_questBg = BindWidget<Button>(root, "m_Btn_questBg");
    m_Img_questBar = BindWidget<Image>(root, "m_Img_questBar");
    m_Txt_questDes = BindWidget<Text>(root, "m_Txt_questDes");
    m_Txt_questProgress = BindWidget<Text>(root, "m_Txt_questProgress");
    m_Img_getEff = BindWidget<Image>(root, "m_Img_getEff");
    m_Btn_box = BindWidget<Button>(root, "m_Btn_box");
    m_Btn_powerx2 = BindWidget<Button>(root, "m_Btn_powerx2");
    m_Btn_magnet = BindWidget<Button>(root, "m_Btn_magnet");
    m_Img_cd1 = BindWidget<Image>(root, "m_Img_cd1");
    m_Txt_cd1 = BindWidget<Text>(root, "m_Txt_cd1");
    m_Img_cd2 = BindWidget<Image>(root, "m_Img_cd2");
    m_Txt_cd2 = BindWidget<Text>(root, "m_Txt_cd2");
    m_Img_cd3 = BindWidget<Image>(root, "m_Img_cd3");
    m_Txt_cd3 = BindWidget<Text>(root, "m_Txt_cd3");
    m_Btn_start = BindWidget<Button>(root, "m_Btn_start");
    m_Img_hp = BindWidget<Image>(root, "m_Img_hp");
    m_Txt_lvMid = BindWidget<Text>(root, "m_Txt_lvMid");
    m_Txt_dropBullet = BindWidget<Text>(root, "m_Txt_dropBullet");
    m_Img_soldierNum = BindWidget<Image>(root, "m_Img_soldierNum");
    m_Txt_soldierNum = BindWidget<Text>(root, "m_Txt_soldierNum");
    m_Img_lvBg = BindWidget<Image>(root, "m_Img_lvBg");
    m_Img_lvBg2 = BindWidget<Image>(root, "m_Img_lvBg2");
    m_Txt_playerLv = BindWidget<Text>(root, "m_Txt_playerLv");
    for (std::size_t i = 0; i < m_Img_skill.size(); ++i) {
        // Object names count from 1 and the array from 0: index 0 binds m_Img_skill1 and
        // m_Txt_lv1, index 6 binds m_Img_skill7 and m_Txt_lv7. The plain m_Txt_lv is the level
        // label, a different object.
        m_Img_skill[i] = BindWidget<Image>(root, "m_Img_skill" + std::to_string(i + 1));
        m_Txt_skillLv[i] = BindWidget<Text>(root, "m_Txt_lv" + std::to_string(i + 1));
    }
    m_Img_skillBar = BindWidget<Image>(root, "m_Img_skillBar");
    m_Img_skillBar2 = BindWidget<Image>(root, "m_Img_skillBar2");
    m_Img_armGet = BindWidget<Image>(root, "m_Img_armGet");
    m_Img_select = BindWidget<Image>(root, "m_Img_select");
    m_Txt_select = BindWidget<Text>(root, "m_Txt_select");
    for (std::size_t i = 0; i < m_Img_star.size(); ++i) {
        m_Img_star[i] = BindWidget<Image>(root, "m_Img_star" + std::to_string(i + 1));
    }
}

// Called once, from Awake: a second call would add the listeners again and one click would then
// act twice.
void GamePanel::WireButtons() {
    if (Button* const camp = m_Btn_camp.Get()) {
        camp->onClick.AddListener(*this, [] {
            // The open panels are popped first, so the camp replaces them; the shop, offline and
            // options screens are pushed on top of the lobby instead.
            UIPanelManager::PopAllPanel();
            UIPanelManager::PushPanel(UIPanelType::CampPanel, UIPanelLayer::Middle_1);
        });
    }
    OnClick(m_Btn_questBg, *this, &GamePanel::OnQuestClick);
    // In developer mode the level label opens the developer test panel.
    if (Text* const level = m_Txt_lv.Get(); level && gM->isDebug) {
        if (auto* const button = level->gameObject().GetComponent<Button>()) {
            level->SetRaycastTarget(true);
            button->onClick.AddListener(*this, [] {
                UIPanelManager::PushPanel(UIPanelType::TestPanel, UIPanelLayer::Middle_1);
            });
        }
    }
    // If the claim mark has a button of its own, tapping it claims the quest just as the quest bar
    // does.
    if (Image* const getEff = m_Img_getEff.Get()) {
        if (auto* const button = getEff->gameObject().GetComponent<Button>()) {
            button->onClick.AddListener(*this, &GamePanel::OnQuestClick);
        }
    }
    OnClick(m_Btn_play, *this, &GamePanel::OnPlay);
    OnClick(m_Btn_start, *this, &GamePanel::OnStart);
    OnClick(m_Btn_infinte, *this, &GamePanel::OnInfinity);
    if (Button* const shop = m_Btn_shop.Get()) {
        shop->onClick.AddListener(*this, [] {
            UIPanelManager::PushPanel(UIPanelType::ShopPanel2, UIPanelLayer::Middle_1);
        });
    }
    if (Button* const offline = m_Btn_offline.Get()) {
        offline->onClick.AddListener(*this, [] {
            UIPanelManager::PushPanel(UIPanelType::OfflinePanel, UIPanelLayer::Middle_1);
        });
    }
    // All six handlers are added to one reward callback, so a granted reward is offered to each of
    // them; the type check at the top of a handler decides whether it acts.
    SDKManager& ads = *sdM;
    ads.RewardCallback.Add(this, &GamePanel::OnPowerUp);
    ads.RewardCallback.Add(this, &GamePanel::OnSpeedUp);
    ads.RewardCallback.Add(this, &GamePanel::OnSoldierUp);
    ads.RewardCallback.Add(this, &GamePanel::OnBoxEvent);
    ads.RewardCallback.Add(this, &GamePanel::OnPowerX2Reward);
    ads.RewardCallback.Add(this, &GamePanel::OnMagnetReward);
    OnClick(m_Btn_powerup, *this, &GamePanel::OnPowerUpClick);
    OnClick(m_Btn_speedup, *this, &GamePanel::OnSpeedUpClick);
    OnClick(m_Btn_soldierup, *this, &GamePanel::OnSoldierUpClick);
    if (Image* const lvBg2 = m_Img_lvBg2.Get()) {
        lvBg2->SetFillAmount(0.f);
    }
    OnClick(m_Btn_box, *this, &GamePanel::OnBoxClick);
    OnClick(m_Btn_powerx2, *this, &GamePanel::OnPowerX2Click);
    OnClick(m_Btn_magnet, *this, &GamePanel::OnMagnetClick);
    if (Button* const setting = m_Btn_setting.Get()) {
        setting->onClick.AddListener(*this, [] {
            UIPanelManager::PushPanel(UIPanelType::OptionsPanel, UIPanelLayer::Middle_1);
        });
    }
}

void GamePanel::OnEnter() {
    GameManager& gm = *gM;
    // Entering the lobby makes the one rewarded advertisement for power and for speed available
    // again.
    gm.isUsedAdCoin1 = false;
    gm.isUsedAdCoin2 = false;
    BasePanel::OnEnter();
    // The quest is restored from the stored keys the first time the lobby shows (and kept after).
    QuestManager::Instance().Init();
    sdM->ShowBannerAd(true);
    // The coins' target follows the gold icon wherever the layout has put it by now.
    GoldEndPosSet();

    SetShown(m_Img_soldierNum, false);
    SetShown(m_Img_cd1, false);
    SetShown(m_Img_cd2, false);
    SetShown(m_Img_cd3, false);
    for (const engine::Ref<Image>& skill : m_Img_skill) {
        SetShown(skill, false);
    }
    SetShown(m_Img_armGet, false);

    SetText(m_Txt_gold, std::to_string(GameData::Gold()));
    SetLobbyLevelTxt();
    GameData::AdNumAdd = 0;
    GameData::SaveGold();

    // The costs are computed before RefreshCoinAdUI below compares them with the gold. Left at
    // their initial 0, they would make an empty purse look rich enough.
    powerUpNeed = GameData::CalLvCost(0);
    speedUpNeed = GameData::CalLvCost(1);
    soldierUpNeed = GameData::CalLvCost(2);
    SetLevelCostText(powerUpNeed, m_Txt_powerGold);
    SetLevelCostText(speedUpNeed, m_Txt_speedGold);
    SetLevelCostText(soldierUpNeed, m_Txt_soldierGold);
    // The quest bar shows the record as it is now, not only after the next gold count.
    RefreshQuestBar();
    RefreshCoinAdUI();
    TutorialManager::Instance().OnLobbyShown();
}

void GamePanel::Update() {
    if (PlayerController::Instance()) {
        SetText(m_Txt_gold, std::to_string(GameData::Gold()));
    }
    // Any state other than gameReady is treated as belonging to a run, and the lobby texts below
    // are then left alone.
    if (gM->GameState != GameState::gameReady) {
        UpdateRunProgress();
        PauseOnBack();
        return;
    }
    SetText(m_Txt_powerlv, "Lv." + std::to_string(GameData::PowerLv));
    SetText(m_Txt_speedlv, "Lv." + std::to_string(GameData::SpeedLv));
    SetText(m_Txt_soldierlv, "Lv." + std::to_string(GameData::SoldierLv));
    if (Text* const offline = m_Txt_offline.Get()) {
        // The online time is capped at OfflineMaxS while still a float, then cut to whole seconds:
        // 59.9 below the cap is passed on as 59.
        const float seconds =
            std::min(GameData::OnlineTime, static_cast<float>(GameData::OfflineMaxS));
        GameManager::ToDataTime(static_cast<std::int64_t>(seconds), *offline, false);
    }
}

// Null has two causes, a step without a button here and a button that could not be bound, so the
// caller must test the result.
engine::Button* GamePanel::GetTheTutorialBtn(TutorialType tutorialType) const {
    switch (tutorialType) {
        case TutorialType::Play:
            return m_Btn_play.Get();
        case TutorialType::Magnet:
            return m_Btn_magnet.Get();
        case TutorialType::Quest:
            return m_Btn_questBg.Get();
        case TutorialType::PowerUp:
            return m_Btn_powerup.Get();
        case TutorialType::PowerX2:
            return m_Btn_powerx2.Get();
        case TutorialType::Treasure:
            return m_Btn_box.Get();
        default:
            return nullptr;
    }
}

engine::Image* GamePanel::GetThePowerUpBg() const {
    return m_Img_powerUpBg.Get();
}

engine::RectTransform* GamePanel::GetTheQuestBg() const {
    const Button* const quest = m_Btn_questBg.Get();
    return quest ? quest->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

engine::Transform* GamePanel::GetTheGoldBg() const {
    const Text* const gold = m_Txt_gold.Get();
    return gold ? &gold->transform() : nullptr;
}

void GamePanel::GoldEndPosSet() const {
    if (const Image* const gold = m_Img_gold.Get()) {
        // The depth is dropped and x and y are kept. The target is shared through GameData, which
        // is why a const method can set it.
        const glm::vec3 position = gold->transform().position();
        GameData::GoldAnimEndPos = {position.x, position.y};
    }
}

// Writes the English form of the label; the lobby and OnPlay write the "关卡 N" form into the same
// widget, so the last call wins.
void GamePanel::SetLevelTxt() {
    SetText(m_Txt_lv, "Level " + std::to_string(GameData::Level));
}

void GamePanel::SetLobbyLevelTxt() {
    SetText(m_Txt_lv,
            gM->isInfinity ? std::string("无尽") : "关卡 " + std::to_string(GameData::Level));
}

void GamePanel::SetLevelCostText(int cost, const engine::Ref<Text>& text) const {
    SetText(text, std::to_string(cost));
}

void GamePanel::ShowRewardAd(ERewardType type) const {
    sdM->ShowAd(EAdType::RewardVideo, type);
}

// --- start handlers --------------------------------------------------------------------------

void GamePanel::ShowRunGroup() {
    // Runs twice on the way to a run, once for the play or infinity button and again for OnStart,
    // so its steps must give the same result when repeated.
    ShowRunSquadLabel();
    SetShown(group1, false);
    SetShown(group2, true);
    SetShown(m_Img_lvBg, true);
    if (Image* const fill = m_Img_lvBg2.Get()) {
        fill->SetFillAmount(0.f);
    }
    // Zero makes UpdateRunProgress take a fresh start distance; with the old one kept, the next
    // run would be measured against the last road.
    runStartDistance_ = 0.f;
    RefreshBoostAdMarks();
}

void GamePanel::PauseOnBack() const {
    const engine::Input& input = runtime().input();
    const GameState state = gM->GameState;
    // The win and game over states are left out, as is a run with another panel on top: there the
    // key would open the options over that panel.
    const bool inRun = state == GameState::gameRunning || state == GameState::gameBossTime ||
                       state == GameState::gameObsTime;
    if (inRun && UIPanelManager::GetTopPanel() == this &&
        (input.GetKeyDown(engine::Key::kEscape) || input.GetKeyDown(engine::Key::kBack))) {
        UIPanelManager::PushPanel(UIPanelType::OptionsPanel, UIPanelLayer::Middle_1);
    }
}

// Called each frame outside gameReady. The finale and a win show a full bar, a running road shows
// the share covered, and in the other states the bar keeps its last fill.
void GamePanel::UpdateRunProgress() {
    Image* const fill = m_Img_lvBg2.Get();
    if (!fill) {
        return;
    }
    if (gM->isInfinity) {
        SetShown(m_Img_lvBg, false);  // an endless road has no end to measure against
        return;
    }
    const GameState state = gM->GameState;
    if (state == GameState::gameBossTime || state == GameState::gameObsTime ||
        state == GameState::gameWin) {
        fill->SetFillAmount(1.f);
        return;
    }
    if (state != GameState::gameRunning) {
        return;
    }
    const std::optional<float> left = FinaleDistance();
    if (!left) {
        return;
    }
    // The road is placed when the run starts: its first distance is the whole way.
    if (runStartDistance_ <= 0.f) {
        runStartDistance_ = *left;
    }
    // With a first reading of 200 and 50 still to go, RunProgress is given 200 and 50; on the
    // first frame both values are the same.
    fill->SetFillAmount(RunProgress(runStartDistance_, *left));
}

// Chooses the normal mode but does not start the run: that waits for OnStart. The mode is cleared
// here because an earlier infinity run may have left it set, and OnStart reads it.
void GamePanel::OnPlay() {
    ShowRunGroup();
    sdM->ShowBannerAd(false);
    gM->isInfinity = false;
    SetText(m_Txt_lv, "关卡 " + std::to_string(GameData::Level));
    if (NoSkinTrial(GameData::Level)) {
        RaiseRunCamera();
        return;
    }
    UIPanelManager::PopAllPanel();
    UIPanelManager::PushPanel(UIPanelType::SkinTryPanel, UIPanelLayer::Middle_1);
}

// Chooses the mode and leaves the start to OnStart. The flag is set before the row is looked up,
// so a missing row skips the trial but the run is still an infinity run.
void GamePanel::OnInfinity() {
    ShowRunGroup();
    gM->isInfinity = true;
    SetText(m_Txt_lv, "INFINITY");
    const ExcelData::TrackLevel* const row =
        GameTable::tables().lv_tableObj.GetTrackLevel(GameData::InfinityLevel);
    if (!row) {
        spdlog::error("GamePanel: no level row {} for the infinity run", GameData::InfinityLevel);
        return;
    }
    // The row of InfinityLevel decides alone: a row offering skin 1 means no trial, and skins
    // already earned are not looked at as they are in NoSkinTrial.
    if (row->SkinExperience() != 1) {
        UIPanelManager::PopAllPanel();
        UIPanelManager::PushPanel(UIPanelType::SkinTryPanel, UIPanelLayer::Middle_1);
    }
}

void GamePanel::OnStart() {
    ShowRunGroup();
    // The tap zone lies over the road: it goes once the run begins, so that steering never
    // presses it. "GameBack" and "GameRestart" bring it back.
    SetShown(m_Btn_start, false);
    sdM->ShowBannerAd(false);
    // Whether the run is an infinity run was chosen by the play or infinity button.
    StartRun(gM->isInfinity);
    TutorialManager::Instance().OnRunStarted();
}

// --- events ----------------------------------------------------------------------------------

void GamePanel::GameBack() {
    // Swaps the groups back without refreshing any text; that is the work of OnEnter.
    SetShown(group1, true);
    SetShown(group2, false);
    SetShown(m_Btn_start, true);
}

void GamePanel::GameRestart() {
    // isInfinity still holds the mode of the run just played, so an infinity run restarts as one.
    // Invoking the click goes through the same handler as a tap, trial included.
    const engine::Ref<Button>& again = gM->isInfinity ? m_Btn_infinte : m_Btn_play;
    if (Button* const button = again.Get()) {
        button->onClick.Invoke();
    }
    // OnStart hid the tap zone and the click above does not show it, so without this line the
    // restarted run could not be begun by tapping.
    SetShown(m_Btn_start, true);
}

void GamePanel::SetSkillUI(int /*skill*/) {}

void GamePanel::OnSquadLevelUp() {
    // On the road only: the finales and the end of a run are not interrupted.
    if (gM->GameState == GameState::gameRunning) {
        UIPanelManager::PushPanel(UIPanelType::ArmSelectPanel, UIPanelLayer::Middle_1);
    }
}

}  // namespace game
