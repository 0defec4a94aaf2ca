/*
 * Holds the spawn and contact steps that road pieces share. Effects come from the pool, are
 * parented to the road and go back to the pool on a timer; templates are loaded by path, with
 * failures logged in one place. On contact, a collider is traced to the squad member or bullet it
 * belongs to, which is then killed or released.
 */
#include "game/track/TrackSpawn.h"

#include <string>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "game/core/PoolManager.h"
#include "game/core/SpawnInit.h"
#include "game/core/TimerExtensions.h"
#include "game/squad/PlayerOnTrigger.h"
#include "game/track/DoorCtrl.h"
#include "game/track/RoadManager.h"

namespace game {
namespace {

constexpr float kPassEffectScale = 1.5f;
constexpr float kPassEffectLife = 2.f;
constexpr std::string_view kAddingPassEffect = "Eff/VerticalEmbers";
constexpr std::string_view kOtherPassEffect = "Eff/VerticalEmbers2";

// A failed load is logged and still returned as null, so callers have to cope with null.
const engine::Prefab* LoadTemplate(std::string_view path) {
    const engine::Prefab* prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        spdlog::error("track piece: template {} does not load: {}", path,
                      engine::Resources::lastError());
    }
    return prefab;
}

// The object of the projectile component above this trigger, or the trigger's own object.
engine::GameObject& BulletRoot(const engine::Collider& bullet) {
    engine::GameObject& hit = bullet.gameObject();
    // The three bullet interfaces are tried in turn. Each result is cast across to Component to
    // reach its game object; a null result stays null through dynamic_cast and lets the next
    // interface be tried.
    engine::Component* owner =
        dynamic_cast<engine::Component*>(hit.GetComponentInParent<IBulletInit>());
    if (!owner) {
        owner = dynamic_cast<engine::Component*>(hit.GetComponentInParent<ITraceBulletInit>());
    }
    if (!owner) {
        owner = dynamic_cast<engine::Component*>(hit.GetComponentInParent<IBossTimeBulletInit>());
    }
    return owner ? owner->gameObject() : hit;
}

}  // namespace

engine::Transform& RoadTransform() {
    return RoadManager::Instance().transform();
}

void PlayPassEffect(std::string_view sign, const glm::vec3& position) {
    // The match is exact, so a lower-case "x" gets the other effect.
    const bool adding = sign == "+" || sign == "X";
    engine::GameObject* effect =
        PoolManager::SpawnObject(LoadTemplate(adding ? kAddingPassEffect : kOtherPassEffect),
                                 position, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!effect) {
        return;
    }
    effect->transform().SetParent(&RoadTransform(), true);
    // Set after the parenting, so that the local scale ends at 1.5 whatever that step leaves.
    effect->transform().SetLocalScale(glm::vec3(kPassEffectScale));
    effect->SetActive(true);
    // The callback runs 2 s later, so it captures a Ref instead of the raw pointer.
    const engine::Ref<engine::GameObject> handle(effect);
    TimerExtensions::AttachTimer(effect->transform(), kPassEffectLife,
                                 [handle] { PoolManager::ReleaseObject(handle); });
}

const engine::Prefab* WeaponTemplate(int id) {
    // The zero is fixed text, not padding: id 3 gives "Weapon/weapon03".
    return LoadTemplate("Weapon/weapon0" + std::to_string(id));
}

void PreloadTrackTemplates() {
    LoadTemplate(kAddingPassEffect);
    LoadTemplate(kOtherPassEffect);
    // Weapon ids start at 1, and kWeaponCount itself is included.
    for (int id = 1; id <= DoorCtrl::kWeaponCount; ++id) {
        WeaponTemplate(id);
    }
}

bool IsSquadProbe(const engine::Collider& other) {
    return other.CompareTag("Soldier") || other.CompareTag("Player");
}

void KillSquadMember(const engine::Collider& other) {
    if (PlayerOnTrigger* const probe = other.gameObject().GetComponent<PlayerOnTrigger>()) {
        probe->Kill(false);
    } else {
        spdlog::error("track piece: squad probe {} has no PlayerOnTrigger",
                      other.gameObject().name());
    }
}

void ReleaseBullet(const engine::Collider& bullet) {
    engine::GameObject& root = BulletRoot(bullet);
    // A root that is already inactive is skipped, so a bullet reported by several pieces is not
    // released again once it has been switched off.
    if (root.activeSelf()) {
        PoolManager::ReleaseObject(engine::Ref<engine::GameObject>(&root));
    }
}

}  // namespace game
