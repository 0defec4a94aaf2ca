#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/TrailRenderer.h"

namespace game {

// Chooses a bullet's look from the selected weapon by switching on one of the models (and
// trails) the bullet already carries; index = weapon id − 1, id −1 is the default look.
class BulletCtrlSimple final : public engine::Component {
public:
    static constexpr int kNoWeapon = -1;
    // Weapon 6 fires the weapon-3 model; weapon 4 leaves no trail.
    static constexpr int kSharedModelWeapon = 6;
    static constexpr int kSharedModelIndex = 2;
    static constexpr int kTraillessWeapon = 4;

    std::vector<engine::Ref<engine::TrailRenderer>> trailRenderers;
    std::vector<engine::Ref<engine::GameObject>> bullets;
    engine::Ref<engine::TrailRenderer> trailRendererNormal;
    engine::Ref<engine::GameObject> normalBullet;

    void OnDisable() override;

    // The look of the skin manager's selected weapon.
    void InitModel();
    // The look of weapon wpId; an id without a model falls back to the default look (logged).
    void ShowWeapon(int wpId);
};

}  // namespace game
