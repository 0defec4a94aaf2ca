#pragma once

#include "engine/core/Ref.h"
#include "game/services/RewardTypes.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// A revival offer with game time stopped: an advertisement, or gold worth two hours of offline
// earnings, revives the squad and the run goes on; close gives up and opens the fail screen.
// No flow opens it.
class ResurrectionPanel final : public BasePanel {
public:
    static constexpr int kPriceHours = 2;

    void Awake() override;
    void OnEnter() override;
    void OnExit() override;

    void OnCloseClick();
    void OnWatchClick();
    void OnBuyClick();
    void OnResurrectionReward(ERewardType type);

    engine::Ref<engine::Button> m_Btn_close;
    engine::Ref<engine::Button> m_Btn_watch;
    engine::Ref<engine::Button> m_Btn_buy;
    engine::Ref<engine::Text> m_Txt_goldNeed;

private:
    void Revive();

    int price_ = 0;
};

}  // namespace game
