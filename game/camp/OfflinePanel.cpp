/*
 * Shows and pays out what the offline timer has earned: gold that grows with the time, and chests
 * for each full hour. GameData::OnlineTime drives both; _rewardProgress marks the last hour whose
 * chests were made, and hoursRewardDic holds the chests. OnEnter brings these up to date, then
 * Claim pays the gold, restarts the timer and opens the chests into the SkinFragGrids tiles, which
 * GetIt hides. Chests go to the keyed save file but the timer and hour mark to PlayerPrefs, so the
 * order of writes matters.
 */
#include "game/camp/OfflinePanel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/GoldPurse.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/services/SDKManager.h"
#include "game/shop/SkinFragGrant.h"
#include "game/shop/SkinFragGrid.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

using engine::Button;
using engine::Image;
using engine::PlayerPrefs;
using engine::Text;
namespace chests = offline_chests;

namespace {

void SetText(const engine::Ref<Text>& text, const std::string& value) {
    if (Text* const t = text.Get()) {
        t->SetText(value);
    }
}

int HeldToInt(double value) {
    // Clamped while still a double, because converting one outside the int range is undefined in
    // C++. A value of 3e9 becomes 2,147,483,647.
    return static_cast<int>(std::clamp(value, 0.0, double{std::numeric_limits<int>::max()}));
}

std::string MaxHoursText() {
    // Four hours at level 0 and one more per level, so level 3 reads 7H.
    return "Maximum: " + std::to_string(GameData::OfflineLv + 4) + "H";
}

int DrawPercent() {
    // The upper bound is excluded, which gives the 0..99 that HourChests and OpenChest expect.
    return engine::Random::Range(0, 100);
}

}  // namespace

void OfflinePanel::Awake() {
    BindWidgets();
    OnClick(m_Btn_get, *this, &OfflinePanel::OnGet);
    OnClick(m_Btn_getx2, *this, &OfflinePanel::OnGetX3);
    OnClick(m_Btn_close, *this, &OfflinePanel::BackToGame);
    OnClick(m_Btn_get2, *this, &OfflinePanel::GetTheSkinFrag);
    OnClick(m_Btn_upgrade, *this, &OfflinePanel::OnUpgrade);
    OnClick(m_Btn_getReward, *this, &OfflinePanel::GetIt);
    if (Button* const close = m_Btn_Close.Get()) {
        // Hides just the skin reward window; m_Btn_close, with a small c, leaves the whole screen.
        close->onClick.AddListener(*this, [this] { SetShown(m_Img_skinRewardPanel, false); });
    }
    SDKManager::Instance().RewardCallback.Add(this, &OfflinePanel::OnOfflineAdReward);

    bool changed = false;
    // Checked before anything uses it, so later code can count on twelve hours of three counts
    // each. It is written back only when an entry was dropped or added.
    hoursRewardDic = chests::Sanitize(chests::Load(), changed);
    if (changed) {
        chests::Save(hoursRewardDic);
    }
    for (const engine::Ref<SkinFragGrid>& tile : SkinFragGrids) {
        SetShown(tile, false);
    }
    SetShown(RewardPanel, false);
}

void OfflinePanel::BindWidgets() {
    const engine::GameObject& root = gameObject();
    m_Btn_close = BindWidget<Button>(root, "m_Btn_close");
    m_Txt_gold = BindWidget<Text>(root, "m_Txt_gold");
    m_Txt_time = BindWidget<Text>(root, "m_Txt_time");
    m_Img_bar = BindWidget<Image>(root, "m_Img_bar");
    m_Img_box1 = BindWidget<Image>(root, "m_Img_box1");
    m_Txt_box1Num = BindWidget<Text>(root, "m_Txt_box1Num");
    m_Img_box2 = BindWidget<Image>(root, "m_Img_box2");
    m_Txt_box2Num = BindWidget<Text>(root, "m_Txt_box2Num");
    m_Img_box3 = BindWidget<Image>(root, "m_Img_box3");
    m_Txt_box3Num = BindWidget<Text>(root, "m_Txt_box3Num");
    m_Txt_upgrade = BindWidget<Text>(root, "m_Txt_upgrade");
    m_Btn_upgrade = BindWidget<Button>(root, "m_Btn_upgrade");
    m_Txt_upgradeMax = BindWidget<Text>(root, "m_Txt_upgradeMax");
    m_Btn_get = BindWidget<Button>(root, "m_Btn_get");
    m_Btn_getx2 = BindWidget<Button>(root, "m_Btn_getx2");
    m_Txt_maxH = BindWidget<Text>(root, "m_Txt_maxH");
    m_Txt_gold2 = BindWidget<Text>(root, "m_Txt_gold2");
    m_Img_gold = BindWidget<Image>(root, "m_Img_gold");
    m_Img_skinRewardPanel = BindWidget<Image>(root, "m_Img_skinRewardPanel");
    m_Txt_name = BindWidget<Text>(root, "m_Txt_name");
    m_Btn_Close = BindWidget<Button>(root, "m_Btn_Close");
    m_Txt_frag = BindWidget<Text>(root, "m_Txt_frag");
    m_Txt_damage = BindWidget<Text>(root, "m_Txt_damage");
    m_Btn_get2 = BindWidget<Button>(root, "m_Btn_get2");
    m_Btn_getReward = BindWidget<Button>(root, "m_Btn_getReward");
}

void OfflinePanel::OnEnter() {
    SDKManager::Instance().ShowBannerAd(true);
    BasePanel::OnEnter();
    // Held to 0..12 so that the hour loop gets a usable mark; 12 means that every hour's chests
    // are made.
    _rewardProgress = std::clamp(PlayerPrefs::GetInt("ChestHoursGearSave", 0), 0, chests::kHours);
    HandleMaxLv();
    ShowUpgrade();
    SetShown(m_Img_skinRewardPanel, false);
    if (Image* const bar = m_Img_bar.Get()) {
        bar->SetFillAmount(0.f);
    }
    CalGoldOnline();
    // The order matters: RefreshTreasureNum makes the newly due chests, SetTheChestCount then
    // replaces the counters with the dictionary's totals, which include earlier visits, and
    // RefreshBoxUI shows the result.
    RefreshTreasureNum();
    SetTheChestCount();
    RefreshBoxUI();
}

void OfflinePanel::OnExit() {
    BasePanel::OnExit();
    // dynamic_cast gives null both for a null panel and for one of another type, so either case
    // skips the call.
    if (const auto* const hud =
            dynamic_cast<const GamePanel*>(UIPanelManager::GetPanelNoIns(UIPanelType::GamePanel))) {
        hud->GoldEndPosSet();
    }
}

void OfflinePanel::Update() {
    SetText(m_Txt_gold2, std::to_string(GameData::Gold()));
}

void OfflinePanel::LateUpdate() {
    // Follows the timer each frame while the panel is open, so the bar, the time and the claimable
    // gold move together.
    CalGoldOnline();
}

void OfflinePanel::BackToGame() {
    // Puts the game back to normal speed, whatever scale was in force while the panel was open.
    engine::Time::SetTimeScale(1.f);
    UIPanelManager::ClosePanel(*this);
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
}

void OfflinePanel::CalGoldOnline() {
    // At least 1, because the bar's fill divides by it.
    const float cap = static_cast<float>(std::max(GameData::OfflineMaxS, 1));
    onofflineSeconds = std::clamp(GameData::OnlineTime, 0.f, cap);
    if (Image* const bar = m_Img_bar.Get()) {
        bar->SetFillAmount(onofflineSeconds / cap);
    }
    if (Text* const time = m_Txt_time.Get()) {
        GameManager::ToDataTime(static_cast<std::int64_t>(onofflineSeconds), *time, true);
    }
    // 60 × level gold an hour; a half goes to the even neighbour.
    const double perSecond = static_cast<double>(GameData::Level) * 40 * 1.5 / 3600;
    // At level 10 the rate is 600 / 3600 gold a second, so 14400 s earns 2400. Time beyond the cap
    // earns nothing, as the seconds were clamped above.
    rewardGold = HeldToInt(std::nearbyint(onofflineSeconds * perSecond));
    SetText(m_Txt_gold, std::to_string(rewardGold));
}

void OfflinePanel::RefreshTreasureNum() {
    // The cap in seconds: 14400 for four hours plus 3600 per level. Level 2 gives 21600, so hours
    // 1..6 can produce chests.
    const double cap = static_cast<double>(GameData::OfflineLv) * 3600 + 14400;
    const double t = std::min(static_cast<double>(GameData::OnlineTime), cap);
    bool produced = false;
    for (int h = 1; h <= chests::kHours; ++h) {
        // An hour is made when its full time has passed and the mark is still below it. With 12000
        // s and a mark of 1, hours 2 and 3 are made, and hour 4 waits for 14400 s.
        if (t >= h * 3600.0 && _rewardProgress < h) {
            _rewardProgress = h;
            const chests::Counts made = chests::HourChests(h, DrawPercent());
            // The hour's entry is set, not added to: an hour produced again after a crash
            // between the two files' writes still holds one hour's chests.
            hoursRewardDic[h] = {made.begin(), made.end()};
            _copperCount += made[0];
            _silverCount += made[1];
            _goldCount += made[2];
            produced = true;
        }
    }
    if (produced) {
        // The chests are kept before the hours they came from are marked as done.
        chests::Save(hoursRewardDic);
        PlayerPrefs::SetInt("ChestHoursGearSave", _rewardProgress);
        PlayerPrefs::Save();
    }
    RefreshBoxUI();
}

void OfflinePanel::SetTheChestCount() {
    // The dictionary is the lasting record; the three counters are a working copy for the boxes
    // and for opening.
    const chests::Counts totals = chests::Totals(hoursRewardDic);
    _copperCount = totals[0];
    _silverCount = totals[1];
    _goldCount = totals[2];
}

void OfflinePanel::RefreshBoxUI() {
    SetText(m_Txt_box1Num, std::to_string(_copperCount));
    SetText(m_Txt_box2Num, std::to_string(_silverCount));
    SetText(m_Txt_box3Num, std::to_string(_goldCount));
    SetShown(m_Img_box1, true);
    // A box appears at the first level whose cap reaches its chests: silver starts at hour 5,
    // which level 1 allows, and gold at hour 9, which needs level 5.
    SetShown(m_Img_box2, GameData::OfflineLv > 0);
    SetShown(m_Img_box3, GameData::OfflineLv > 4);
}

void OfflinePanel::HandleMaxLv() {
    const bool canUpgrade = GameData::OfflineLv + 4 < kMaxCapHours;
    SetShown(m_Btn_upgrade, canUpgrade);
    SetShown(m_Txt_upgrade, canUpgrade);
    // Level 8 means a cap of 8 + 4 = 12 hours, the last hour that has chests.
    SetShown(m_Txt_upgradeMax, GameData::OfflineLv >= 8);
}

void OfflinePanel::ShowUpgrade() {
    // Level 0 pays 500 and each level adds 500, so level 3 pays 2000. OnUpgrade charges this
    // stored value, so it must be refreshed after every upgrade.
    _upgradePrice = GameData::OfflineLv * 500 + 500;
    SetText(m_Txt_upgrade, std::to_string(_upgradePrice));
    SetText(m_Txt_maxH, MaxHoursText());
}

void OfflinePanel::OnGet() {
    Claim(1);
}

void OfflinePanel::OnGetX3() {
    SDKManager::Instance().ShowAd(EAdType::RewardVideo, ERewardType::OfflineReward);
}

void OfflinePanel::OnOfflineAdReward(ERewardType rewardType) {
    // Results for other reward types are ignored here. The factor of 3 applies to the gold alone;
    // the chests open just as in a plain claim.
    if (rewardType == ERewardType::OfflineReward) {
        Claim(3);
    }
}

void OfflinePanel::Claim(int factor) {
    // Multiplied as a double, so tripling a large reward cannot overflow before it is held to the
    // int range.
    const int gold = HeldToInt(static_cast<double>(rewardGold) * factor);
    GameManager::Instance().AddMoneyAnimation(gold, nullptr, true,
                                              static_cast<int>(UIPanelType::TopPanel));
    // Timer and hour mark restart together. An old mark with a new timer would withhold the next
    // chests, and a cleared mark with an old timer would make the same hours again.
    GameData::OnlineTime = 0.f;
    PlayerPrefs::SetInt("OnlineTime", 0);
    _rewardProgress = 0;
    PlayerPrefs::SetInt("ChestHoursGearSave", 0);
    // Called after the reset, because both of its paths end in a PlayerPrefs::Save that also
    // stores the restarted timer and mark.
    OpenTreasure();
    // Brings rewardGold down to 0 at once, so another press before the next frame adds no gold.
    CalGoldOnline();
}

void OfflinePanel::OpenTreasure() {
    SetTheChestCount();
    // With no chests to open there are no tiles to show, but the restarted timer still has to be
    // saved.
    if (_copperCount + _silverCount + _goldCount == 0) {
        PlayerPrefs::Save();
        return;
    }
    int common = 0;
    int middle = 0;
    int top = 0;
    // Bounded: the dictionary holds at most two chests of a kind for each of its twelve hours.
    const std::array<int, chests::kKinds> counts{_copperCount, _silverCount, _goldCount};
    for (int kind = 0; kind < chests::kKinds; ++kind) {
        for (int i = 0; i < counts[static_cast<std::size_t>(kind)]; ++i) {
            switch (chests::OpenChest(kind, DrawPercent())) {
                case chests::FragPool::Common:
                    ++common;
                    break;
                case chests::FragPool::Middle:
                    ++middle;
                    break;
                case chests::FragPool::Top:
                    ++top;
                    break;
            }
        }
    }
    SetShown(RewardPanel, true);
    // Common fragments are all skin 2, so they share the first tile with their full count. This
    // comes before the other pools, whose fragments would otherwise take that tile as the first
    // free one.
    if (common > 0 && !SkinFragGrids.empty() && SkinFragGrids.front()) {
        SkinFragGrids.front()->OnInit(2, common);
    } else if (common > 0) {
        // Type 0, index 1 is skin 2, the same pair that OpenSkinPanel sets. This path serves a
        // panel without a first tile.
        GrantSkinFrag(0, 1, common);
    }
    for (int i = 0; i < middle; ++i) {
        // Each fragment draws its own skin from 3..5, the upper bound being excluded; the top pool
        // below draws from 6..8 in the same way.
        AddFragToTiles(engine::Random::Range(3, 6));
    }
    for (int i = 0; i < top; ++i) {
        AddFragToTiles(engine::Random::Range(6, 9));
    }
    // The fragments, the gold and the restarted timer are kept before the chests are gone.
    PlayerPrefs::Save();
    // The counts are zeroed, not erased, so the dictionary keeps its twelve entries of three.
    for (auto& [hour, entry] : hoursRewardDic) {
        std::fill(entry.begin(), entry.end(), 0);
    }
    chests::Save(hoursRewardDic);
    engine::StartCoroutine(*this, SkinGridsAnim());
}

void OfflinePanel::AddFragToTiles(int id) {
    for (const engine::Ref<SkinFragGrid>& ref : SkinFragGrids) {
        SkinFragGrid* const tile = ref.Get();
        if (!tile) {
            continue;
        }
        // Tiles fill from the front, so the ones already in use are compared before a free one is
        // reached. Repeated draws of a skin therefore add to one tile.
        if (tile->inited() && tile->skinId == id) {
            tile->AddCount(1);
            return;
        }
        if (!tile->inited()) {
            tile->OnInit(id, 1);
            return;
        }
    }
    spdlog::error("OfflinePanel: no tile left for skin {}; its fragment is granted unseen", id);
    const auto [type, index] = GameData::GetTypeById(id);
    GrantSkinFrag(type, index, 1);
}

engine::Coroutine OfflinePanel::SkinGridsAnim() {
    // Hidden until the last tile has popped in and a further second has passed, so GetIt cannot be
    // pressed halfway through.
    SetShown(m_Btn_getReward, false);
    // The tiles are taken by handle: the panel may be closed while they pop in.
    const std::vector<engine::Ref<SkinFragGrid>> tiles = SkinFragGrids;
    for (const engine::Ref<SkinFragGrid>& tile : tiles) {
        // A tile whose PlayAnim returns false adds no pause. The waits use real time, so the time
        // scale does not stretch or stop them.
        if (tile && tile->PlayAnim()) {
            co_await engine::WaitForSecondsRealtime{0.2f};
        }
    }
    co_await engine::WaitForSecondsRealtime{1.f};
    SetShown(m_Btn_getReward, true);
}

void OfflinePanel::GetIt() {
    // OpenTreasure has already emptied the dictionary; the counters kept showing the opened chests
    // until now.
    _copperCount = _silverCount = _goldCount = 0;
    RefreshBoxUI();
    SetShown(RewardPanel, false);
    for (const engine::Ref<SkinFragGrid>& tile : SkinFragGrids) {
        SetShown(tile, false);
    }
}

void OfflinePanel::OnUpgrade() {
    // The same limit as in HandleMaxLv, written the other way round. Pay comes last, so no gold is
    // asked for at the limit.
    if (GameData::OfflineLv + 4 > kMaxCapHours - 1 || !GoldPurse::Pay(_upgradePrice)) {
        return;
    }
    ++GameData::OfflineLv;
    // Must follow the level at once, since CalGoldOnline reads it every frame. Level 1 gives 3600
    // + 14400 = 18000 s.
    GameData::OfflineMaxS = GameData::OfflineLv * 3600 + 14400;
    PlayerPrefs::SetInt("OfflineLv", GameData::OfflineLv);
    ShowUpgrade();
    HandleMaxLv();
    RefreshBoxUI();
}

bool OfflinePanel::GetTreasureType() {
    const int r = engine::Random::Range(1, 101);
    // The longest time is tested first, because 43200 s would also pass the two lower tests.
    if (GameData::OnlineTime >= 43200) {
        // r is 1..100: 1..44 give type 0 (44%), 45..89 type 1 (45%) and 90..100 type 2 (11%).
        skinType = r < 45 ? 0 : r < 90 ? 1 : 2;
        skinFrag = 10;
    } else if (GameData::OnlineTime >= 28800) {
        // 1..54 give type 0 (54%), 55..94 type 1 (40%) and 95..100 type 2 (6%).
        skinType = r < 55 ? 0 : r >= 95 ? 2 : 1;
        skinFrag = 5;
    } else if (GameData::OnlineTime >= 14400) {
        // 70..100 give type 1 (31%), the rest type 0; type 2 is out of reach here.
        skinType = r >= 70 ? 1 : 0;
        skinFrag = 5;
    } else {
        // Under four hours skinType and skinFrag keep their earlier values, so the result must be
        // checked before they are used.
        return false;
    }
    return true;
}

void OfflinePanel::OpenSkinPanel() {
    SetShown(m_Img_skinRewardPanel, true);
    for (const engine::Ref<engine::GameObject>& preview : skins) {
        SetShown(preview, false);
    }
    // Type 0 offers one skin, id 2; the other types pick one of three at random.
    if (skinType == 0) {
        CurSelectType = 0;
        CurSelectIndex = 1;
        SkinId = 2;
    } else {
        const int k = engine::Random::Range(0, 3);
        CurSelectType = skinType == 1 ? 1 : 2;
        CurSelectIndex = k;
        // Type 1 covers ids 3..5 and type 2 ids 6..8, so k = 2 with type 2 gives index 2 and id 8.
        SkinId = k + (skinType == 1 ? 3 : 6);
    }
    // Ids start at 1 and the list at 0, so skin 5 is element 4. A list too short for the id shows
    // no preview.
    if (SkinId >= 1 && static_cast<std::size_t>(SkinId) <= skins.size()) {
        SetShown(skins[static_cast<std::size_t>(SkinId - 1)], true);
    }
    if (const ExcelData::Skin* const row = GameTable::tables().skin_tableObj.GetSkin(SkinId)) {
        SetText(m_Txt_name, row->Name());
        SetText(m_Txt_damage, "+ " + std::to_string(row->Attack()) + " damage");
    } else {
        spdlog::error("OfflinePanel: no skin row {}", SkinId);
    }
    SetText(m_Txt_frag, "+ " + std::to_string(skinFrag));
}

void OfflinePanel::GetTheSkinFrag() {
    // The selection in GameData moves to the rewarded skin as well, and the grant uses the same
    // type and index.
    GameData::CurSelectType = CurSelectType;
    GameData::CurSelectIndex = CurSelectIndex;
    GrantSkinFrag(CurSelectType, CurSelectIndex, skinFrag);
    SetShown(m_Img_skinRewardPanel, false);
}

}  // namespace game
