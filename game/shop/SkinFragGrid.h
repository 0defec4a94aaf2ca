#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// A tile of a fragment reward: the skin's picture and "X" + the fragments won. Every fragment it
// shows is granted as it is added (GrantSkinFrag). Hiding the tile makes it idle again.
class SkinFragGrid final : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> txtFragNum;
    // The skin shown, -1 while idle.
    int skinId = -1;
    // Fragments shown.
    int num = 0;
    // The shown skin as (type, index).
    std::pair<int, int> ints{0, 0};

    bool inited() const { return inited_; }

    // Starts showing skin `skinId` with `num` fragments and grants them.
    void OnInit(int skinId, int num);
    // Adds `num` fragments to the skin shown and grants them; an idle tile ignores it.
    void AddCount(int num);
    void SaveRewardFrag(int type, int index, int num) const;
    // Shows the tile popping in (scale 0 to 1 over 0.7 s, on real time); false, doing nothing,
    // while idle.
    bool PlayAnim();

    void OnDisable() override;

private:
    void ShowCount() const;

    bool inited_ = false;
};

}  // namespace game
