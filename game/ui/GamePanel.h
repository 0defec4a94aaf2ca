#pragma once

#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "game/data/TutorialType.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class GameManager;
class SDKManager;

// The main screen. Before a run it is the lobby (group1): gold, level, the three gold upgrades,
// the quest bar, the shop, camp, offline and settings buttons and the two play buttons. During a
// run it is the HUD (group2) with the three advertisement boosts. It owns the upgrade economy: a
// level is bought with gold only when gold is strictly above its cost, or once per upgrade with
// a rewarded advertisement instead. Widgets are bound by object name when the panel is created.
class GamePanel final : public BasePanel {
public:
    // Seconds of the treasure cooldown.
    static constexpr float kCooldownSeconds = 30.f;
    static constexpr int kQuestReward = 200;

    void Awake() override;
    void OnDestroy() override;
    void OnEnter() override;
    void Update() override;

    // The button a tutorial step points at, or null.
    engine::Button* GetTheTutorialBtn(TutorialType tutorialType) const;
    engine::Image* GetThePowerUpBg() const;
    engine::Image* LeftBg() const { return GetThePowerUpBg(); }
    engine::RectTransform* GetTheQuestBg() const;
    engine::Transform* GetTheGoldBg() const;
    // Stores the gold icon's world position as the target of flying coins.
    void GoldEndPosSet() const;
    // The coin or advertisement icon of each upgrade button.
    void RefreshCoinAdUI();
    // The answer to a bought level: the button swells.
    static void ShowPurchase(const engine::Ref<engine::Button>& button);
    // A level of the upgrade without paying (advertisement rewards).
    void PowerUp();
    void SpeedUp();
    void SoldierUp();
    void SetLevelTxt();

    // The text of a cooldown with `fill` (1 down to 0) of its time left: "30s" .. "1s".
    static std::string CooldownText(float fill);
    // Whether this boost is given without an advertisement on `level` (treasure and double
    // power on level 2, the magnet on level 1); such a button shows no advertisement mark.
    static bool IsFreeBoost(ERewardType boost, int level);

    // Handlers of the buttons (also what a click does).
    void OnPlay();
    void OnInfinity();
    void OnStart();
    void OnPowerUpClick();
    void OnSpeedUpClick();
    void OnSoldierUpClick();
    void OnBoxClick();
    void OnPowerX2Click();
    void OnMagnetClick();
    void OnQuestClick();

    // Rewards of the advertising facade; each acts only on its own kind.
    void OnPowerUp(ERewardType type);
    void OnSpeedUp(ERewardType type);
    void OnSoldierUp(ERewardType type);
    void OnBoxEvent(ERewardType type);
    void OnPowerX2Reward(ERewardType type);
    void OnMagnetReward(ERewardType type);

    // Event bus handlers.
    void GameBack();
    void GameRestart();
    void UpdateQuestPro();
    void SetSkillUI(int skill);
    // The squad levelled up: during a run the weapon pick is offered.
    void OnSquadLevelUp();

    engine::Ref<engine::GameObject> group1;
    engine::Ref<engine::GameObject> group2;
    int powerUpNeed = 0;
    int speedUpNeed = 0;
    int soldierUpNeed = 0;

    engine::Ref<engine::Button> m_Btn_setting;
    engine::Ref<engine::Button> m_Btn_goldbg;
    engine::Ref<engine::Text> m_Txt_gold;
    engine::Ref<engine::Image> m_Img_gold;
    engine::Ref<engine::Text> m_Txt_bullet;
    engine::Ref<engine::Text> m_Txt_lv;
    engine::Ref<engine::Button> m_Btn_play;
    engine::Ref<engine::Button> m_Btn_infinte;
    engine::Ref<engine::Image> m_Img_shopBg;
    engine::Ref<engine::Button> m_Btn_shop;
    engine::Ref<engine::Button> m_Btn_offline;
    engine::Ref<engine::Text> m_Txt_offline;
    engine::Ref<engine::Button> m_Btn_camp;
    engine::Ref<engine::Image> m_Img_powerUpBg;
    engine::Ref<engine::Text> m_Txt_powerlv;
    engine::Ref<engine::Button> m_Btn_powerup;
    engine::Ref<engine::Text> m_Txt_powerGold;
    engine::Ref<engine::Image> m_Img_redPoint1;
    engine::Ref<engine::Text> m_Txt_speedlv;
    engine::Ref<engine::Button> m_Btn_speedup;
    engine::Ref<engine::Text> m_Txt_speedGold;
    engine::Ref<engine::Image> m_Img_redPoint2;
    engine::Ref<engine::Image> m_Img_soldierupBar;
    engine::Ref<engine::Image> m_Img_soldierupBar2;
    engine::Ref<engine::Text> m_Txt_soldierlv;
    engine::Ref<engine::Button> m_Btn_soldierup;
    engine::Ref<engine::Text> m_Txt_soldierGold;
    engine::Ref<engine::Image> m_Img_redPoint3;
    engine::Ref<engine::Button> m_Btn_questBg;
    engine::Ref<engine::Image> m_Img_questBar;
    engine::Ref<engine::Text> m_Txt_questDes;
    engine::Ref<engine::Text> m_Txt_questProgress;
    engine::Ref<engine::Image> m_Img_getEff;
    engine::Ref<engine::Button> m_Btn_box;
    engine::Ref<engine::Button> m_Btn_powerx2;
    engine::Ref<engine::Button> m_Btn_magnet;
    engine::Ref<engine::Image> m_Img_cd1;
    engine::Ref<engine::Text> m_Txt_cd1;
    engine::Ref<engine::Image> m_Img_cd2;
    engine::Ref<engine::Text> m_Txt_cd2;
    engine::Ref<engine::Image> m_Img_cd3;
    engine::Ref<engine::Text> m_Txt_cd3;
    engine::Ref<engine::Button> m_Btn_start;
    engine::Ref<engine::Image> m_Img_hp;
    engine::Ref<engine::Text> m_Txt_lvMid;
    engine::Ref<engine::Text> m_Txt_dropBullet;
    engine::Ref<engine::Image> m_Img_soldierNum;
    engine::Ref<engine::Text> m_Txt_soldierNum;
    engine::Ref<engine::Image> m_Img_lvBg;
    engine::Ref<engine::Image> m_Img_lvBg2;
    engine::Ref<engine::Text> m_Txt_playerLv;
    std::array<engine::Ref<engine::Image>, 7> m_Img_skill;
    std::array<engine::Ref<engine::Text>, 7> m_Txt_skillLv;
    engine::Ref<engine::Image> m_Img_skillBar;
    engine::Ref<engine::Image> m_Img_skillBar2;
    engine::Ref<engine::Image> m_Img_armGet;
    engine::Ref<engine::Image> m_Img_select;
    engine::Ref<engine::Text> m_Txt_select;
    std::array<engine::Ref<engine::Image>, 5> m_Img_star;

private:
    void BindWidgets();
    void WireButtons();
    // What all three start buttons do first: the run's squad label, then the run group.
    void ShowRunGroup();
    void SetCd(engine::Image& cd, engine::Text& cdtxt);
    void ShowRewardAd(ERewardType type) const;
    void SetLevelCostText(int cost, const engine::Ref<engine::Text>& text) const;
    void RefreshQuestBar();
    // The level label of the lobby: "无尽" in infinity mode, else "关卡 N".
    void SetLobbyLevelTxt();
    // The run HUD's bar of the road run so far (m_Img_lvBg with its fill m_Img_lvBg2).
    void UpdateRunProgress();
    // Escape (the phone's back key) in a run opens the options screen, the pause.
    void PauseOnBack() const;
    // The advertisement mark of each boost button, hidden on the levels where it is free.
    void RefreshBoostAdMarks() const;

    // The distance to the finale when the run began (0 until the road is placed).
    float runStartDistance_ = 0.f;

    engine::Ref<GameManager> gM;
    engine::Ref<SDKManager> sdM;
};

}  // namespace game
