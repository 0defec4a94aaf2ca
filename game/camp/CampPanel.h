#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The camp screen: the camera looks at the camp beside the road while the player collects the
// camp gold into the main gold, expands the camp (gold and waste, up to level 4) and hires
// workers (food and gold, each raising the squad's soldier cap by one, while the cap is at most
// 32). Every purchase stores what it paid and what it bought at once.
class CampPanel final : public BasePanel {
public:
    static constexpr int kMaxCampLv = 4;
    static constexpr int kMaxSoldiers = 32;  // hiring is allowed while the cap is at most this
    static constexpr float kCampCameraX = -500.f;

    // The camera's field of view over the camp at a camp level.
    static float CampFieldOfView(int campLv);

    void Awake() override;
    void OnEnter() override;
    void Update() override;

    // Handlers of the buttons (also what a click does).
    void OnGetIt();
    void OnExpand();
    void OnAddPeople();
    void BackToGame();

    engine::Ref<engine::Button> m_Btn_Close;
    engine::Ref<engine::Text> m_Txt_gold;
    engine::Ref<engine::Text> m_Txt_food;
    engine::Ref<engine::Text> m_Txt_waste;
    engine::Ref<engine::Text> m_Txt_people;
    engine::Ref<engine::Text> m_Txt_soldierMax;
    engine::Ref<engine::Text> m_Txt_collectGold;
    engine::Ref<engine::Button> m_Btn_getIt;
    engine::Ref<engine::Button> m_Btn_expand;
    engine::Ref<engine::Text> m_Txt_expandFNeed;
    engine::Ref<engine::Text> m_Txt_expandWNeed;
    engine::Ref<engine::Button> m_Btn_addPeople;
    engine::Ref<engine::Text> m_Txt_addFNeed;
    engine::Ref<engine::Text> m_Txt_addWNeed;
    engine::Ref<engine::GameObject> expandNoMax;
    engine::Ref<engine::GameObject> expandMax;
    engine::Ref<engine::GameObject> populationNoMax;
    engine::Ref<engine::GameObject> populationMax;
    int _expandGoldNeed = 0;
    int _expandWasteNeed = 0;
    int _addWorkerFoodNeed = 0;
    int _addWorkerGoldNeed = 0;

private:
    struct CameraPose {
        glm::vec3 position;
        glm::quat rotation;
        float fieldOfView;
    };

    void BindWidgets();
    void SetExpandCosts();
    void ShowLimits() const;
    void ShowPeople() const;

    // Where the camera stood when the camp opened; it goes back there.
    std::optional<CameraPose> returnPose_;
};

}  // namespace game
