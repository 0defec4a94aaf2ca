#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"

namespace engine {
class GameObject;
}

namespace game {

// Dresses a unit in the live skin shop's selection ("SkinSelect2"): a unit with skin colours
// recolours its one model's body; otherwise it swaps to that skin's model and rebinds the unit to
// the new model's animator.
class ModelGroupNew final : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void SkinSelect2(int index, bool owned);

    std::vector<engine::Color> skinColors;
    std::vector<engine::Ref<engine::GameObject>> skins;
    engine::Ref<engine::GameObject> curModel;

private:
    void Unsubscribe();

    bool subscribed_ = false;
};

}  // namespace game
