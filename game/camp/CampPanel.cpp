/*
 * Runs the camp screen: entering moves the main camera over the camp and leaving puts it back.
 * Prices are worked out ahead, kept in the Need fields and shown beside the buttons, and a click
 * charges those stored amounts. Balances live in GameData and are redrawn every frame, while
 * limits and prices are redrawn on entry and after a purchase. A purchase updates the GameData
 * counters first and then copies them to PlayerPrefs.
 */
#include "game/camp/CampPanel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/CameraTweens.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/camp/CampingManager.h"
#include "game/data/GameData.h"
#include "game/data/GoldPurse.h"
#include "game/flow/GameManager.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace game {

using engine::Button;
using engine::PlayerPrefs;
using engine::Text;

namespace {

void SetText(const engine::Ref<Text>& text, int value) {
    if (Text* const t = text.Get()) {
        t->SetText(std::to_string(value));
    }
}

// The camera over the camp: beside the road, looking down more steeply.
void LookAtCamp(engine::Camera& camera, const CampingManager& camp) {
    engine::Transform& t = camera.transform();
    t.SetPosition({CampPanel::kCampCameraX, camp.cameraHeight, camp.cameraZ});
    t.SetEulerAngles({60.f, 0.f, 0.f});
    camera.fieldOfView = CampPanel::CampFieldOfView(GameData::CampLv);
}

// A cost held to the int range, however large a stored level is.
int Cost(long long value) {
    // Callers multiply in long long, so the product is still exact here: level 3,000,000 times 750
    // is 2,250,000,000, which is held to 2,147,483,647. A negative product becomes 0.
    return static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
}

}  // namespace

float CampPanel::CampFieldOfView(int campLv) {
    // Each level widens the view by 4.2: level 1 gives 42.8 and level 4 gives 3 × 4.2 + 42.8 =
    // 55.4.
    return static_cast<float>(campLv - 1) * 4.2f + 42.8f;
}

void CampPanel::Awake() {
    // Must come first, because the OnClick calls below use the button references it fills.
    BindWidgets();
    OnClick(m_Btn_Close, *this, &CampPanel::BackToGame);
    OnClick(m_Btn_getIt, *this, &CampPanel::OnGetIt);
    OnClick(m_Btn_expand, *this, &CampPanel::OnExpand);
    OnClick(m_Btn_addPeople, *this, &CampPanel::OnAddPeople);
}

void CampPanel::BindWidgets() {
    const engine::GameObject& root = gameObject();
    m_Btn_Close = BindWidget<Button>(root, "m_Btn_Close");
    m_Txt_gold = BindWidget<Text>(root, "m_Txt_gold");
    m_Txt_food = BindWidget<Text>(root, "m_Txt_food");
    m_Txt_waste = BindWidget<Text>(root, "m_Txt_waste");
    m_Txt_people = BindWidget<Text>(root, "m_Txt_people");
    m_Txt_soldierMax = BindWidget<Text>(root, "m_Txt_soldierMax");
    m_Txt_collectGold = BindWidget<Text>(root, "m_Txt_collectGold");
    m_Btn_getIt = BindWidget<Button>(root, "m_Btn_getIt");
    m_Btn_expand = BindWidget<Button>(root, "m_Btn_expand");
    m_Txt_expandFNeed = BindWidget<Text>(root, "m_Txt_expandFNeed");
    m_Txt_expandWNeed = BindWidget<Text>(root, "m_Txt_expandWNeed");
    m_Btn_addPeople = BindWidget<Button>(root, "m_Btn_addPeople");
    m_Txt_addFNeed = BindWidget<Text>(root, "m_Txt_addFNeed");
    m_Txt_addWNeed = BindWidget<Text>(root, "m_Txt_addWNeed");
    expandNoMax = BindWidget<engine::GameObject>(root, "expandNoMax");
    expandMax = BindWidget<engine::GameObject>(root, "expandMax");
    populationNoMax = BindWidget<engine::GameObject>(root, "populationNoMax");
    populationMax = BindWidget<engine::GameObject>(root, "populationMax");
}

void CampPanel::OnEnter() {
    BasePanel::OnEnter();
    CampingManager& camp = CampingManager::Instance();
    camp.isInCampWin = true;
    if (engine::Camera* const camera = engine::Camera::main()) {
        // Saved once per visit: entering again while open keeps the pose of the first entry.
        if (!returnPose_) {
            const engine::Transform& t = camera->transform();
            returnPose_ = CameraPose{t.position(), t.rotation(), camera->fieldOfView};
        }
        // Follows the saving of the pose; the other way round, the camp view itself would be
        // stored as the place to return to.
        LookAtCamp(*camera, camp);
    }
    ShowPeople();
    ShowLimits();
    SetExpandCosts();
    // The LL suffix makes the multiplication 64-bit, so a huge stored level reaches Cost
    // unwrapped. Level 2 gives 600 food and 1500 gold.
    _addWorkerFoodNeed = Cost(GameData::CampLv * 300LL);
    _addWorkerGoldNeed = Cost(GameData::CampLv * 750LL);
    SetText(m_Txt_addFNeed, _addWorkerFoodNeed);
    SetText(m_Txt_addWNeed, _addWorkerGoldNeed);
}

void CampPanel::Update() {
    // Polled each frame, so code that changes a balance need not tell this screen.
    SetText(m_Txt_food, GameData::Food);
    SetText(m_Txt_waste, GameData::Waste);
    SetText(m_Txt_collectGold, GameData::CampGold);
    SetText(m_Txt_gold, GameData::Gold());
}

void CampPanel::ShowPeople() const {
    if (Text* const people = m_Txt_people.Get()) {
        people->SetText("2/" + std::to_string(GameData::CampWorkerMaxNum));
    }
    SetText(m_Txt_soldierMax, GameData::SoldierMaxNum);
}

void CampPanel::ShowLimits() const {
    // The two tests of a pair are exact opposites, so one of its objects shows at a time. A cap of
    // 32 still allows a hire; that hire makes it 33 and brings up the maximum sign.
    SetShown(populationNoMax, GameData::SoldierMaxNum <= kMaxSoldiers);
    SetShown(populationMax, GameData::SoldierMaxNum > kMaxSoldiers);
    SetShown(expandNoMax, GameData::CampLv < kMaxCampLv);
    SetShown(expandMax, GameData::CampLv >= kMaxCampLv);
}

void CampPanel::SetExpandCosts() {
    // Clamped before squaring, so a stored level above 4 is priced as level 4. Level 3 gives 9 ×
    // 2000 = 18000 gold and 3 × 500 = 1500 waste.
    const long long lv = std::clamp(GameData::CampLv, 0, kMaxCampLv);
    _expandGoldNeed = Cost(lv * lv * 2000);
    _expandWasteNeed = Cost(lv * 500);
    // The label with F in its name shows gold here and the W one waste, whereas in the hiring pair
    // F shows food and W gold.
    SetText(m_Txt_expandFNeed, _expandGoldNeed);
    SetText(m_Txt_expandWNeed, _expandWasteNeed);
}

void CampPanel::OnGetIt() {
    if (GameData::CampGold <= 0) {
        return;
    }
    // Copied before the balance is zeroed, because the animation needs the amount collected.
    const int value = GameData::CampGold;
    GameData::CampGold = 0;
    PlayerPrefs::SetInt("CampGold", 0);
    // The count stores the collected gold at once, in the same step as the emptied camp gold.
    GameManager::Instance().AddMoneyAnimation(value, nullptr, true,
                                              static_cast<int>(UIPanelType::TopPanel));
}

void CampPanel::OnExpand() {
    // Pay stands last in the condition: through short-circuiting, gold is not asked for until the
    // waste and the level have passed.
    if (GameData::Waste < _expandWasteNeed || GameData::CampLv >= kMaxCampLv ||
        !GoldPurse::Pay(_expandGoldNeed)) {
        return;
    }
    GameData::Waste -= _expandWasteNeed;
    ++GameData::CampLv;
    PlayerPrefs::SetInt("Food", GameData::Food);
    PlayerPrefs::SetInt("Waste", GameData::Waste);
    PlayerPrefs::SetInt("CampLv", GameData::CampLv);
    // Runs after the level has risen, so the panel shows the next price, or the maximum sign once
    // level 4 is reached.
    ShowLimits();
    SetExpandCosts();
    CampingManager::Instance().CampLvUp(GameData::CampLv);
    // Only the field of view depends on the level, so position and angle stay put. Reaching level
    // 2 eases it to 47.
    if (engine::Camera* const camera = engine::Camera::main()) {
        engine::DoFieldOfView(*camera, CampFieldOfView(GameData::CampLv), 0.25f);
    }
}

void CampPanel::OnAddPeople() {
    // As in OnExpand, the food and the soldier cap are checked before Pay is tried.
    if (GameData::Food < _addWorkerFoodNeed || GameData::SoldierMaxNum > kMaxSoldiers ||
        !GoldPurse::Pay(_addWorkerGoldNeed)) {
        return;
    }
    GameData::Food -= _addWorkerFoodNeed;
    ++GameData::CampWorkerMaxNum;
    ++GameData::SoldierMaxNum;
    ++GameData::CampWorkerLv;
    ShowPeople();
    PlayerPrefs::SetInt("Food", GameData::Food);
    PlayerPrefs::SetInt("Waste", GameData::Waste);
    PlayerPrefs::SetInt("CampWorkerMaxNum", GameData::CampWorkerMaxNum);
    PlayerPrefs::SetInt("SoldierMaxNum", GameData::SoldierMaxNum);
    PlayerPrefs::SetInt("CampWorkerLv", GameData::CampWorkerLv);
    // Widened to 64 bits before multiplying. 200 * 3 / 2 runs left to right and comes to exactly
    // 300 a level, so worker level 3 gives 900 food and 2250 gold.
    const long long workerLv = GameData::CampWorkerLv;
    _addWorkerFoodNeed = Cost(workerLv * 200 * 3 / 2);
    _addWorkerGoldNeed = Cost(workerLv * 750);
    SetText(m_Txt_addFNeed, _addWorkerFoodNeed);
    SetText(m_Txt_addWNeed, _addWorkerGoldNeed);
    ShowLimits();
}

void CampPanel::BackToGame() {
    // With no saved pose, as when there was no main camera on entry, the camera is left where it
    // is.
    if (engine::Camera* const camera = engine::Camera::main(); camera && returnPose_) {
        engine::Transform& t = camera->transform();
        t.SetPosition(returnPose_->position);
        t.SetRotation(returnPose_->rotation);
        camera->fieldOfView = returnPose_->fieldOfView;
    }
    // Lets the next OnEnter save a fresh pose; while one is held, OnEnter keeps it.
    returnPose_.reset();
    CampingManager::Instance().isInCampWin = false;
    UIPanelManager::ClosePanel(*this);
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
}

}  // namespace game
