/*
 * Each spawn here runs the same course: find the template by path, take a placed copy from the
 * pool, ask it for the initialiser interface of its kind, then hand over the parameters. Template
 * keeps the prefabs already looked up; PoolWarm and PreloadSkillTemplates fill that table ahead of
 * play, though spawning also works without them. The titan and the thrown ball take no position
 * from their caller but ask the leader locator, so it has to be set before they are spawned. The
 * locator and the table are static and unlocked, so calls belong on one thread.
 */
#include "game/core/SimpleFactory.h"

#include <array>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/FieldDecoder.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/PoolManager.h"
#include "game/core/SpawnInit.h"

namespace game {

namespace {

constexpr int kProjectileWarmCount = 300;
// Offset along world z, whichever way the leader faces: a leader at z 10 puts the spawn at z 6.7.
constexpr float kBehindLeader = -3.3f;
// Lifts the ball in proportion to its size: size 2 starts 1.6 above the leader's position.
constexpr float kThrowBallHeightPerSize = 0.8f;
constexpr std::string_view kTitanPath = "DashTitan";
constexpr std::string_view kThrowBallPath = "ThrowBall";
constexpr std::string_view kRedBulletPath = "RedBullet";

// Empty until SetLeaderLocator is called; LeaderPosition tests for that before calling it.
SimpleFactory::LeaderLocator leaderLocator;

// The factory's templates by path, each asked of Resources once while its assets stay loaded
// (a lookup there checks and hashes the path, on every spawn). Paths are this file's literals.
const engine::Prefab* Template(std::string_view path) {
    // The path is a view and owns no characters, so a path built at run time must not be passed
    // in: its entry would dangle.
    struct Known {
        std::string_view path;
        const engine::Prefab* prefab = nullptr;
    };
    // The seven paths used in this file fit in the eight slots. An eighth still fits; from the
    // ninth on, a path would go to Resources at each call.
    static std::array<Known, 8> known;
    static std::size_t count = 0;
    static unsigned generation = 0;
    // A changed generation means the remembered prefab pointers may no longer be valid. Setting
    // the count to 0 is enough to drop them, since the search below stops at the count.
    if (generation != engine::Resources::generation()) {
        count = 0;
        generation = engine::Resources::generation();
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (known[i].path == path) {
            return known[i].prefab;
        }
    }
    const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>(path);
    if (count < known.size()) {
        // A null prefab is remembered too, so a template that failed to load is not tried again
        // until the generation changes.
        known[count++] = {path, prefab};
    }
    return prefab;
}

template <class Init>
struct Spawned {
    // Both pointers are set or both are null, which is why callers test only init before using
    // object.
    engine::GameObject* object = nullptr;
    Init* init = nullptr;
};

// A pooled copy of the template at path, placed at position, with its initialiser; empty when
// either is missing (the copy then goes back to its pool).
template <class Init>
Spawned<Init> Spawn(std::string_view path, const glm::vec3& position) {
    const engine::Prefab* const prefab = Template(path);
    if (!prefab) {
        return {};  // Resources has logged why
    }
    // The quaternion takes w first, so this is the identity: the copy starts unrotated.
    engine::GameObject* const copy =
        PoolManager::SpawnObject(prefab, position, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!copy) {
        return {};
    }
    Init* const init = copy->GetComponent<Init>();
    if (!init) {
        spdlog::error(
            "SimpleFactory: template '{}' has no component implementing {}; the copy "
            "goes back to its pool",
            path, engine::ReadableTypeName(typeid(Init)));
        // The copy has already left its pool, so returning empty without this would leave it in
        // the scene with nobody holding it.
        PoolManager::ReleaseObject(copy);
        return {};
    }
    return {copy, init};
}

}  // namespace

void SimpleFactory::SetLeaderLocator(LeaderLocator locator) {
    leaderLocator = std::move(locator);
}

void SimpleFactory::PoolWarm() {
    for (const std::string_view path : {"Bullet", "TraceBullet"}) {
        // A template that fails to load is passed over, and the other one is still warmed.
        if (const engine::Prefab* const prefab = Template(path)) {
            PoolManager::WarmPool(prefab, kProjectileWarmCount, false);
        }
    }
}

void SimpleFactory::PreloadSkillTemplates() {
    for (const std::string_view path : {kTitanPath, kThrowBallPath, kRedBulletPath}) {
        // The result is dropped on purpose: the call is made for the entry it leaves in the table,
        // which the first spawn then finds.
        Template(path);
    }
}

void SimpleFactory::SpawnPlainBullet(std::string_view path, float speed,
                                     const glm::vec3& startPoint, const glm::vec3& dir, int dis,
                                     int damage, std::string_view tag,
                                     const SkillParamData& skillParamData, float rotation) {
    const auto spawned = Spawn<IBulletInit>(path, startPoint);
    if (!spawned.init) {
        return;
    }
    // Zero keeps the identity rotation given by Spawn. The turn is about y only and does not
    // change dir, which the caller passes separately.
    if (rotation != 0.f) {
        spawned.object->transform().SetEulerAngles(glm::vec3(0.f, rotation, 0.f));
    }
    spawned.init->InitDir(speed, dir, static_cast<float>(dis), damage, tag, skillParamData);
}

void SimpleFactory::SpawnBullet(float speed, const glm::vec3& startPoint, const glm::vec3& dir,
                                int dis, int damage, std::string_view tag,
                                const SkillParamData& skillParamData, float rotation) {
    SpawnPlainBullet("Bullet", speed, startPoint, dir, dis, damage, tag, skillParamData, rotation);
}

void SimpleFactory::SpawnRedBullet(float speed, const glm::vec3& startPoint, const glm::vec3& dir,
                                   int dis, int damage, std::string_view tag,
                                   const SkillParamData& skillParamData, float rotation) {
    SpawnPlainBullet(kRedBulletPath, speed, startPoint, dir, dis, damage, tag, skillParamData,
                     rotation);
}

engine::Transform* SimpleFactory::SpawnTraceBullet(float speed, const glm::vec3& startPoint,
                                                   const glm::vec3& dir, int dis, int damage,
                                                   std::string_view tag,
                                                   const SkillParamData& skillParamData,
                                                   engine::Transform* /*father*/) {
    const auto spawned = Spawn<ITraceBulletInit>("TraceBullet", startPoint);
    if (!spawned.init) {
        return nullptr;
    }
    // The last argument is always null here, whatever father the caller gave.
    spawned.init->Init(speed, dir, static_cast<float>(dis), damage, tag, skillParamData, nullptr);
    return &spawned.object->transform();
}

void SimpleFactory::SpawnBossTimeBullet(float maxSpeed, const glm::vec3& startPoint,
                                        const glm::vec3& dir, int dis, int damage,
                                        std::string_view tag,
                                        const SkillParamData& skillParamData) {
    // An empty result is dropped silently, as Resources or Spawn has logged a missing template or
    // component.
    if (const auto spawned = Spawn<IBossTimeBulletInit>("BossTimeBullet", startPoint);
        spawned.init) {
        spawned.init->Init(maxSpeed, dir, static_cast<float>(dis), damage, tag, skillParamData);
    }
}

void SimpleFactory::SpawnBomb(const glm::vec3& startPoint, float damage, float radius) {
    if (const auto spawned = Spawn<IBombInit>("Bomb", startPoint); spawned.init) {
        spawned.init->Init(damage, radius);
    }
}

void SimpleFactory::SpawnTitan(float damage, float size, float speed, float dur) {
    const glm::vec3 position = LeaderPosition(kTitanPath) + glm::vec3(0.f, 0.f, kBehindLeader);
    if (const auto spawned = Spawn<IDashTitanInit>(kTitanPath, position); spawned.init) {
        spawned.init->Init(damage, size, speed, dur);
    }
}

void SimpleFactory::SpawnThrowBall(float damage, float size) {
    // With the leader at (1, 0, 10) and size 2 the ball starts at (1, 1.6, 6.7).
    const glm::vec3 position = LeaderPosition(kThrowBallPath) +
                               glm::vec3(0.f, size * kThrowBallHeightPerSize, kBehindLeader);
    if (const auto spawned = Spawn<IThrowBallInit>(kThrowBallPath, position); spawned.init) {
        spawned.init->Init(damage, size);
    }
}

glm::vec3 SimpleFactory::LeaderPosition(std::string_view spawning) {
    // Two cases fall through to the error: no locator was set, or the locator answers that there
    // is no leader.
    if (leaderLocator) {
        if (const std::optional<glm::vec3> position = leaderLocator()) {
            return *position;
        }
    }
    spdlog::error("SimpleFactory: no squad leader to place {} by; placed at the origin", spawning);
    // Callers still add their offsets to this, so a titan without a leader starts at (0, 0, -3.3).
    return glm::vec3(0.f);
}

}  // namespace game
