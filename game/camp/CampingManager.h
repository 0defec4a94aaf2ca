#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

// The camp beside the road: the buildings of each camp level and the points the workers walk
// between at each level. Element i of every per-level list belongs to camp level i + 1; a stored
// level above the lists' length uses their last element. One instance for the whole
// application, kept across scene loads; the copy a reloaded scene brings removes itself.
class CampingManager final : public engine::Component {
public:
    static CampingManager& Instance();
    // The live instance, or null; never creates one.
    static CampingManager* Existing();

    void Awake() override;
    // Tells every worker to read its points again ("CampLvUp").
    void OnEnable() override;
    void Start() override;

    // Shows the buildings of camp level lv (nothing for a level below 1) and plays the upgrade
    // effects.
    void CampLvUp(int lv);

    // The work point and the store point of a food (or waste) worker at camp level lv; none below
    // level 1 or without points.
    std::optional<glm::vec3> WorkPoint(bool isWaste, int lv) const;
    std::optional<glm::vec3> StorePoint(bool isWaste, int lv) const;

    engine::Ref<engine::GameObject> houseObj;
    std::vector<engine::Ref<engine::GameObject>> houseLvObjs;
    std::vector<engine::Ref<engine::GameObject>> wasteLvObjs;
    std::vector<engine::Ref<engine::GameObject>> foodLvObjs;
    std::vector<engine::Ref<engine::GameObject>> wallLvObjs;
    engine::Ref<engine::ParticleSystem> upgradeEff1;
    engine::Ref<engine::ParticleSystem> upgradeEff2;
    engine::Ref<engine::ParticleSystem> upgradeEff3;
    std::vector<glm::vec3> campLvTPos;
    std::vector<glm::vec3> campLvBPos;
    std::vector<glm::vec3> campLvTPos2;
    std::vector<glm::vec3> campLvBPos2;
    bool isInCampWin = false;
    // Where the camera stands over the camp: its x is the camp screen's, its height and depth
    // are the camp's own, whatever the road's camera does.
    float cameraHeight = 24.f;
    float cameraZ = -20.f;

private:
    inline static engine::Ref<CampingManager> _instance;
};

}  // namespace game
