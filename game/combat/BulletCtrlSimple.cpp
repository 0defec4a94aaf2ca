#include "game/combat/BulletCtrlSimple.h"

#include <cstddef>

#include <spdlog/spdlog.h>

#include "game/shop/SkinManager.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& model, bool visible) {
    if (engine::GameObject* const object = model.Get()) {
        object->SetActive(visible);
    }
}

void SwitchOn(engine::TrailRenderer& trail) {
    trail.Clear();
    trail.SetEnabled(true);
}

}  // namespace

void BulletCtrlSimple::OnDisable() {
    for (const engine::Ref<engine::TrailRenderer>& trail : trailRenderers) {
        if (trail && trail->enabled()) {
            trail->SetEnabled(false);
        }
    }
    if (trailRendererNormal && trailRendererNormal->enabled()) {
        trailRendererNormal->SetEnabled(false);
    }
}

void BulletCtrlSimple::InitModel() {
    ShowWeapon(SkinManager::Instance().curWpId);
}

void BulletCtrlSimple::ShowWeapon(int wpId) {
    const int index = wpId == kSharedModelWeapon ? kSharedModelIndex : wpId - 1;
    const bool hasModel = index >= 0 && static_cast<std::size_t>(index) < bullets.size();
    if (wpId != kNoWeapon && !hasModel) {
        spdlog::error("BulletCtrlSimple: no bullet model for weapon {} on '{}'; default look shown",
                      wpId, gameObject().name());
    }
    // Only the chosen look's trail runs, whatever the last flight left switched on.
    for (const engine::Ref<engine::TrailRenderer>& trail : trailRenderers) {
        if (trail) {
            trail->SetEnabled(false);
        }
    }
    if (!hasModel) {
        if (trailRendererNormal) {
            SwitchOn(*trailRendererNormal);
        }
        Show(normalBullet, true);
        for (const engine::Ref<engine::GameObject>& model : bullets) {
            Show(model, false);
        }
        return;
    }
    if (trailRendererNormal) {
        trailRendererNormal->SetEnabled(false);
    }
    Show(normalBullet, false);
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        Show(bullets[i], i == static_cast<std::size_t>(index));
    }
    const int trailIndex = wpId - 1;
    if (wpId != kTraillessWeapon && static_cast<std::size_t>(trailIndex) < trailRenderers.size()) {
        if (engine::TrailRenderer* const trail =
                trailRenderers[static_cast<std::size_t>(trailIndex)].Get()) {
            SwitchOn(*trail);
        }
    }
}

}  // namespace game
