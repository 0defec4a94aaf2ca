/*
 * Keeps the camp's single instance and matches its buildings to the camp level. CampLvUp switches
 * the four building lists and plays the effects; Start calls it with the stored level and the camp
 * screen after an expansion. The worker points come from similar per-level lists, and AtLevel
 * holds the indexing rule for both.
 */
#include "game/camp/CampingManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/SceneInstance.h"
#include "game/data/GameData.h"

namespace game {

namespace {

// Element lv - 1 of a per-level list, the last one for a level beyond it; none below level 1.
template <class T>
const T* AtLevel(const std::vector<T>& perLevel, int lv) {
    if (lv < 1 || perLevel.empty()) {
        return nullptr;
    }
    // With four elements, level 2 gives index 1 and level 9 gives index 3, the last.
    const std::size_t index = std::min(static_cast<std::size_t>(lv - 1), perLevel.size() - 1);
    return &perLevel[index];
}

std::optional<glm::vec3> PointAt(const std::vector<glm::vec3>& points, int lv) {
    const glm::vec3* const point = AtLevel(points, lv);
    return point ? std::optional<glm::vec3>(*point) : std::nullopt;
}

void ShowLevel(const std::vector<engine::Ref<engine::GameObject>>& objects, int lv) {
    const engine::Ref<engine::GameObject>* const shown = AtLevel(objects, lv);
    for (const engine::Ref<engine::GameObject>& object : objects) {
        if (object) {
            // Compares the element's address in the list, so a slot is chosen by position, not by
            // what it refers to.
            object->SetActive(&object == shown);
        }
    }
}

void Play(const engine::Ref<engine::ParticleSystem>& effect) {
    if (engine::ParticleSystem* const particles = effect.Get()) {
        particles->Play();
    }
}

}  // namespace

CampingManager& CampingManager::Instance() {
    return FindOrCreateInstance(_instance, "CampingManager");
}

CampingManager* CampingManager::Existing() {
    return _instance.Get();
}

void CampingManager::Awake() {
    DestroyIfDuplicate(*this, Instance());
}

void CampingManager::OnEnable() {
    // A duplicate about to remove itself must stay silent; only the accepted instance broadcasts.
    if (&Instance() == this) {
        Messenger::Broadcast(GameDefine::Listener::CampLvUp);
    }
}

void CampingManager::Start() {
    isInCampWin = false;
    CampLvUp(GameData::CampLv);
}

void CampingManager::CampLvUp(int lv) {
    // Without this return AtLevel would find no element and ShowLevel would hide every building.
    if (lv <= 0) {
        return;
    }
    ShowLevel(houseLvObjs, lv);
    ShowLevel(wasteLvObjs, lv);
    ShowLevel(foodLvObjs, lv);
    ShowLevel(wallLvObjs, lv);
    Play(upgradeEff1);
    Play(upgradeEff2);
    Play(upgradeEff3);
}

std::optional<glm::vec3> CampingManager::WorkPoint(bool isWaste, int lv) const {
    return PointAt(isWaste ? campLvTPos2 : campLvTPos, lv);
}

std::optional<glm::vec3> CampingManager::StorePoint(bool isWaste, int lv) const {
    return PointAt(isWaste ? campLvBPos2 : campLvBPos, lv);
}

}  // namespace game
