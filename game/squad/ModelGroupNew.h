#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Swaps a unit's model for the live skin shop's selection ("SkinSelect2") and rebinds the unit
// to the new model's animator.
class ModelGroupNew : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void SkinSelect2(int index, bool owned);

    std::vector<engine::Ref<engine::GameObject>> skins;
    engine::Ref<engine::GameObject> curModel;

private:
    void Unsubscribe();

    bool subscribed_ = false;
};

}  // namespace game
