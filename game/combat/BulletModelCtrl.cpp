/*
 * Switches a bullet between weapon looks by toggling its models and trail renderers. InitModel
 * passes the skin manager's current selection to ShowWeapon, which hides the models first and then
 * shows the one for that weapon, with a trail for some. Trails are turned on only there and turned
 * off in OnDisable, so a reused bullet needs its look chosen again before it shows a trail.
 */
#include "game/combat/BulletModelCtrl.h"

#include <spdlog/spdlog.h>

#include "game/shop/SkinManager.h"

namespace game {

namespace {

constexpr std::string_view kWeapon1Model = "bullet10";
constexpr std::string_view kWeapon3Model = "bullet0306";

// A null reference is skipped, so a template may leave models it does not have unset.
void Show(const engine::Ref<engine::GameObject>& model, bool visible) {
    if (engine::GameObject* const object = model.Get()) {
        object->SetActive(visible);
    }
}

void Enable(const engine::Ref<engine::TrailRenderer>& trail, bool on) {
    if (engine::TrailRenderer* const t = trail.Get()) {
        t->SetEnabled(on);
    }
}

void Clear(const engine::Ref<engine::TrailRenderer>& trail) {
    if (engine::TrailRenderer* const t = trail.Get()) {
        t->Clear();
    }
}

}  // namespace

void BulletModelCtrl::Awake() {
    ClearTrails();
}

void BulletModelCtrl::OnEnable() {
    // Points kept from an earlier flight would draw a streak from the old position to the new one.
    ClearTrails();
}

void BulletModelCtrl::OnDisable() {
    Enable(trailRenderer02, false);
    Enable(trailRenderer03, false);
    Enable(trailRenderer, false);
}

void BulletModelCtrl::InitModel() {
    const SkinManager& skins = SkinManager::Instance();
    ShowWeapon(skins.curWpId, skins.curBulletName);
}

void BulletModelCtrl::ShowWeapon(int wpId, std::string_view curBulletName) {
    HideAll();
    switch (wpId) {
        case 1:
            InitBullet(kWeapon1Model);
            break;
        case 2:
            Show(wp2, true);
            Enable(trailRenderer02, true);
            break;
        case 3:
        case 6:
            InitBullet(kWeapon3Model);
            Enable(trailRenderer03, true);
            break;
        case 4:
            Show(wp4, true);
            break;
        case 5:
            Show(bullet05, true);
            Enable(trailRenderer, true);
            break;
        case -1:
            InitBullet(curBulletName);
            break;
        // HideAll has already run, so an unknown id leaves the bullet without a model.
        default:
            spdlog::error("BulletModelCtrl: no bullet look for weapon {} on '{}'", wpId,
                          gameObject().name());
            break;
    }
}

void BulletModelCtrl::InitBullet(std::string_view curBulletName) {
    // Names must match exactly, and the first match wins.
    for (const engine::Ref<engine::GameObject>& model : skins) {
        if (model && model->name() == curBulletName) {
            model->SetActive(true);
            return;
        }
    }
    // With no match, the first entry keeps the bullet visible; an empty list shows nothing.
    if (!skins.empty()) {
        Show(skins.front(), true);
    }
}

void BulletModelCtrl::ClearTrails() {
    Clear(trailRenderer02);
    Clear(trailRenderer03);
    Clear(trailRenderer);
}

void BulletModelCtrl::HideAll() {
    for (const engine::Ref<engine::GameObject>& model : skins) {
        Show(model, false);
    }
    Show(wp2, false);
    Show(wp4, false);
    Show(bullet05, false);
}

}  // namespace game
