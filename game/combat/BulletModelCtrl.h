#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/TrailRenderer.h"

namespace game {

// The older look selector some bullet templates still carry: models told apart by object name
// plus three special models and three trails.
class BulletModelCtrl final : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> skins;
    engine::Ref<engine::GameObject> wp2;
    engine::Ref<engine::GameObject> wp4;
    engine::Ref<engine::GameObject> bullet05;
    engine::Ref<engine::TrailRenderer> trailRenderer02;
    engine::Ref<engine::TrailRenderer> trailRenderer03;
    engine::Ref<engine::TrailRenderer> trailRenderer;
    int CurSelectType = 0;
    int CurSelectIndex = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The look of the skin manager's selected weapon.
    void InitModel();
    // The look of weapon wpId; curBulletName names the model of the default look (id −1).
    void ShowWeapon(int wpId, std::string_view curBulletName);
    // Shows the first model named curBulletName, else the first model.
    void InitBullet(std::string_view curBulletName);

private:
    void ClearTrails();
    void HideAll();
};

}  // namespace game
