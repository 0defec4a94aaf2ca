#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Marks a weapon pickup (tag "Weapon"; its object's name is the weapon id). The squad's probe
// hides nearObj, the linked gate, when it takes the pickup.
class WeaponTool final : public engine::Component {
public:
    engine::Ref<engine::GameObject> nearObj;
};

}  // namespace game
