#pragma once

#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/InplaceFunction.h"
#include "game/data/SkillParamData.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Spawns projectiles and skill effects from the pools: each takes a copy of its template by
// resource path, places it and initialises it through the interface its component implements
// (game/core/SpawnInit.h). A template without that component is a logged error and its copy
// goes straight back to the pool.
class SimpleFactory {
public:
    // Where the squad leader stands, or none when there is no squad. Capture a handle, not a
    // pointer, so that the locator answers none once the squad is gone.
    using LeaderLocator = engine::InplaceFunction<std::optional<glm::vec3>(), 32>;

    static void SetLeaderLocator(LeaderLocator locator);

    // 300 inactive copies each of the plain and the tracing projectile.
    static void PoolWarm();
    // Reads the templates a run spawns only now and then (the titan, the thrown ball and the
    // enemy's shot), so that the first of each does not read its file while the run plays. A
    // template that does not load is logged here and later spawns nothing.
    static void PreloadSkillTemplates();

    static void SpawnBullet(float speed, const glm::vec3& startPoint, const glm::vec3& dir, int dis,
                            int damage, std::string_view tag, const SkillParamData& skillParamData,
                            float rotation);
    static void SpawnRedBullet(float speed, const glm::vec3& startPoint, const glm::vec3& dir,
                               int dis, int damage, std::string_view tag,
                               const SkillParamData& skillParamData, float rotation);
    // The copy's transform, or null when nothing was spawned. father is not passed on.
    static engine::Transform* SpawnTraceBullet(float speed, const glm::vec3& startPoint,
                                               const glm::vec3& dir, int dis, int damage,
                                               std::string_view tag,
                                               const SkillParamData& skillParamData,
                                               engine::Transform* father);
    static void SpawnBossTimeBullet(float maxSpeed, const glm::vec3& startPoint,
                                    const glm::vec3& dir, int dis, int damage, std::string_view tag,
                                    const SkillParamData& skillParamData);
    static void SpawnBomb(const glm::vec3& startPoint, float damage, float radius);
    // Both start just behind the squad leader (at the origin, logged, when there is none).
    static void SpawnTitan(float damage, float size, float speed, float dur);
    static void SpawnThrowBall(float damage, float size);

private:
    static void SpawnPlainBullet(std::string_view path, float speed, const glm::vec3& startPoint,
                                 const glm::vec3& dir, int dis, int damage, std::string_view tag,
                                 const SkillParamData& skillParamData, float rotation);
    static glm::vec3 LeaderPosition(std::string_view spawning);
};

}  // namespace game
