#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace game {

// Dresses a unit in the live skin shop's selection ("SkinSelect2"). The skins share one model
// and differ in the body's colour, one colour a skin.
class ModelGroupNew : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void SkinSelect2(int index, bool owned);

    std::vector<engine::Color> skinColors;

private:
    void Unsubscribe();

    bool subscribed_ = false;
};

}  // namespace game
