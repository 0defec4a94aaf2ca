#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Coroutine.h"
#include "game/flow/RunParticipants.h"

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

namespace game {

class GameManager;
class PoolManager;
class RoadCtrl;

// The road builder: places the level's layout as its child, picks the finale (boss fight on even
// levels, obstacle run on odd ones), spawns the end boss and scrolls the whole road towards the
// squad. In infinity mode it places the endless layout instead, whose segments refill themselves.
class RoadManager final : public engine::Component, public RoadParticipant {
public:
    static RoadManager& Instance();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Clears the run's flags, places the layout and sets up its finale.
    void StartGame();
    // The two end phases, started by the squad's probe on the "BossTime" / "ObsTime" volumes.
    void HandleBossTime();
    void HandleObsTime();
    // Always null: the road keeps no current segment.
    RoadCtrl* GetCurRoad() const { return nullptr; }
    // The run controller's forward speed in world units per second.
    float speed() const;
    // Spawns the one end boss at bossMid.
    void InitBoss();

    void ClearBossTimeAndEnd() override;

    // Reads the layouts the next run may place, the one of a normal run of GameData::Level and
    // the endless road's, so that the run's start only places one; a layout that does not load
    // is logged here and is passed over then. Draws no random number.
    static void PreloadLayout();

    bool isEnd = false;
    bool bossTime = false;
    bool firstAddDoor = false;
    engine::Ref<engine::GameObject> bossGroup;
    engine::Ref<engine::GameObject> obsGroup;
    engine::Ref<engine::Transform> bossMid;
    // The end boss ("Boss/Boss" when the scene leaves it unset).
    const engine::Prefab* bossPrefab = nullptr;
    std::vector<engine::Ref<engine::GameObject>> bossCloneList;
    engine::Ref<GameManager> gm;
    // Where the camera goes for the finales: its tilt and its z, over 1 s; its height too when
    // finaleCameraSetsHeight (a road lower than the camera's usual height needs it to keep the
    // squad's line in view).
    glm::vec3 finaleCameraEuler{15.f, 0.f, 0.f};
    float finaleCameraZ = -10.21f;
    bool finaleCameraSetsHeight = false;
    float finaleCameraHeight = 35.f;
    // The layout placed by the latest StartGame.
    engine::Ref<engine::GameObject> levelRoad;

    static constexpr const char* kBossPrefab = "Boss/Boss";
    static constexpr const char* kInfinityLayout = "LevelRoad/LevelRoadInfinity";
    static constexpr const char* kNormalLayout = "LevelRoad/LevelRoadNormal";

private:
    GameManager& Gm();
    const engine::Prefab* LoadLayout(bool infinity) const;
    // The level's own layout, else the one its row repeats; null when neither loads.
    static const engine::Prefab* LevelLayout();
    // The road manager outlives scene reloads: on the reload's reset (and at the next start) the
    // previous run's layout and bosses go, and the road returns to where it started.
    void ClearPreviousRun();
    void BindFinale(engine::GameObject& layout);
    engine::Coroutine ObsTimeIE();

    glm::vec3 startPosition_{0.f};
    // The pools of the scene the run started in; a scene reload brings new ones.
    engine::Ref<PoolManager> runPools_;

    inline static engine::Ref<RoadManager> _instance;
};

}  // namespace game
