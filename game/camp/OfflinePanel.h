#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Coroutine.h"
#include "game/camp/OfflineChests.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SkinFragGrid;

// The offline rewards screen. The play-time timer (OnlineTime, capped at OfflineMaxS) earns 60 ×
// level gold an hour, and each whole hour of it, on entering, produces treasure chests kept in
// the keyed save file. Claiming (×1, or ×3 after a rewarded video) pays the gold, opens every
// chest into skin fragments shown on tiles, and starts the timer again. Gold buys a longer cap,
// from 4 up to 12 hours.
class OfflinePanel final : public BasePanel {
public:
    static constexpr int kMaxCapHours = 12;

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void LateUpdate() override;

    void BackToGame();
    void CalGoldOnline();
    void RefreshTreasureNum();
    void SetTheChestCount();
    void RefreshBoxUI();
    void HandleMaxLv();
    void OpenTreasure();
    // Closes the chest-opening result.
    void GetIt();
    void GetTheSkinFrag();
    bool GetTreasureType();
    void OpenSkinPanel();
    void OnOfflineAdReward(ERewardType rewardType);

    // Handlers of the buttons (also what a click does).
    void OnGet();
    void OnGetX3();
    void OnUpgrade();

    engine::Ref<engine::Button> m_Btn_close;
    engine::Ref<engine::Text> m_Txt_gold;
    engine::Ref<engine::Text> m_Txt_time;
    engine::Ref<engine::Image> m_Img_bar;
    engine::Ref<engine::Image> m_Img_box1;
    engine::Ref<engine::Text> m_Txt_box1Num;
    engine::Ref<engine::Image> m_Img_box2;
    engine::Ref<engine::Text> m_Txt_box2Num;
    engine::Ref<engine::Image> m_Img_box3;
    engine::Ref<engine::Text> m_Txt_box3Num;
    engine::Ref<engine::Text> m_Txt_upgrade;
    engine::Ref<engine::Button> m_Btn_upgrade;
    engine::Ref<engine::Text> m_Txt_upgradeMax;
    engine::Ref<engine::Button> m_Btn_get;
    engine::Ref<engine::Button> m_Btn_getx2;
    engine::Ref<engine::Text> m_Txt_maxH;
    engine::Ref<engine::Text> m_Txt_gold2;
    engine::Ref<engine::Image> m_Img_gold;
    engine::Ref<engine::Image> m_Img_skinRewardPanel;
    engine::Ref<engine::Text> m_Txt_name;
    engine::Ref<engine::Button> m_Btn_Close;
    engine::Ref<engine::Text> m_Txt_frag;
    engine::Ref<engine::Text> m_Txt_damage;
    engine::Ref<engine::Button> m_Btn_get2;
    engine::Ref<engine::Button> m_Btn_getReward;

    int rewardGold = 0;
    float onofflineSeconds = 0.f;
    int skinType = 0;
    int skinFrag = 0;
    // Previews of the skin-fragment sub-panel: element id - 1 shows skin id.
    std::vector<engine::Ref<engine::GameObject>> skins;
    int CurSelectType = 0;
    int CurSelectIndex = 0;
    int _upgradePrice = 0;
    int SkinId = 0;
    engine::Ref<engine::GameObject> RewardPanel;
    std::vector<engine::Ref<SkinFragGrid>> SkinFragGrids;
    offline_chests::HourChestDic hoursRewardDic;
    int _copperCount = 0;
    int _silverCount = 0;
    int _goldCount = 0;
    int _rewardProgress = 0;

private:
    void BindWidgets();
    void Claim(int factor);
    void ShowUpgrade();
    // Puts one fragment of skin `id` on the first tile showing it, else on the first idle tile.
    void AddFragToTiles(int id);
    engine::Coroutine SkinGridsAnim();
};

}  // namespace game
