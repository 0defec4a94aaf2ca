#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Color.h"

namespace game {

// Chooses a bullet's look from the selected weapon. The bullet is one object with one mesh and
// one trail; the looks are data: one model colour per weapon (index = weapon id − 1) drawn as
// the weapon model's shape, a trail colour per weapon, and a default look for id −1.
class BulletCtrlSimple final : public engine::Component {
public:
    static constexpr int kNoWeapon = -1;
    // Weapon 6 fires the weapon-3 model; weapon 4 leaves no trail.
    static constexpr int kSharedModelWeapon = 6;
    static constexpr int kSharedModelIndex = 2;
    static constexpr int kTraillessWeapon = 4;

    engine::Ref<engine::MeshRenderer> model;
    engine::Ref<engine::TrailRenderer> trail;
    engine::MeshShape modelShape = engine::MeshShape::Box;
    glm::vec3 modelSize{1.f};
    std::vector<engine::Color> modelColors;
    std::vector<engine::Color> trailColors;
    engine::MeshShape normalShape = engine::MeshShape::Sphere;
    glm::vec3 normalSize{1.f};
    engine::Color normalColor = engine::Color::White();
    engine::Color normalTrailColor = engine::Color::White();

    void OnDisable() override;

    // The look of the skin manager's selected weapon.
    void InitModel();
    // The look of weapon wpId; an id without a model falls back to the default look (logged).
    void ShowWeapon(int wpId);
};

}  // namespace game
