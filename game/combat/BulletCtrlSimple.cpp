/*
 * Switches one mesh and one trail between per-weapon colours and a default look. InitModel hands
 * the selected weapon to ShowWeapon, which sets both parts; OnDisable turns the trail off and the
 * next ShowWeapon decides whether it returns.
 */
#include "game/combat/BulletCtrlSimple.h"

#include <cstddef>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/shop/SkinManager.h"

namespace game {

void BulletCtrlSimple::OnDisable() {
    if (trail && trail->enabled()) {
        trail->SetEnabled(false);
    }
}

void BulletCtrlSimple::InitModel() {
    ShowWeapon(SkinManager::Instance().curWpId);
}

void BulletCtrlSimple::ShowWeapon(int wpId) {
    // Weapon 2 maps to index 1, weapon 6 to index 2, and −1 to −2, which has no model. The sign is
    // tested before the cast because a negative index would turn into a huge unsigned one.
    const int index = wpId == kSharedModelWeapon ? kSharedModelIndex : wpId - 1;
    const bool hasModel = index >= 0 && static_cast<std::size_t>(index) < modelColors.size();
    if (wpId != kNoWeapon && !hasModel) {
        spdlog::error("BulletCtrlSimple: no bullet model for weapon {} on '{}'; default look shown",
                      wpId, gameObject().name());
    }
    if (engine::MeshRenderer* const mesh = model.Get()) {
        mesh->shape = hasModel ? modelShape : normalShape;
        mesh->size = hasModel ? modelSize : normalSize;
        mesh->SetColor(hasModel ? modelColors[static_cast<std::size_t>(index)] : normalColor);
    }
    engine::TrailRenderer* const ribbon = trail.Get();
    if (!ribbon) {
        return;
    }
    // The trail goes by the weapon's own id, so weapon 6 borrows model colour 2 but uses trail
    // colour 5.
    const int trailIndex = wpId - 1;
    const bool hasTrail = !hasModel || (wpId != kTraillessWeapon &&
                                        static_cast<std::size_t>(trailIndex) < trailColors.size());
    // A pooled bullet must not draw a streak from its last flight.
    ribbon->Clear();
    ribbon->SetEnabled(hasTrail);
    if (hasTrail) {
        ribbon->color =
            hasModel ? trailColors[static_cast<std::size_t>(trailIndex)] : normalTrailColor;
    }
}

}  // namespace game
