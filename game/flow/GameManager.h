#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Haptics.h"
#include "engine/tween/Coroutine.h"
#include "engine/tween/Sequence.h"
#include "game/flow/Clock.h"
#include "game/flow/GameState.h"
#include "game/services/RewardTypes.h"

namespace engine {
class GameObject;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class SDKManager;

// The run controller: starts the game, holds the run state, reloads the play scene between
// runs, turns a won fight into the win sequence (or, in infinity mode, the next stretch of
// road), and plays the flying-coin animation through which every gold reward is paid.
class GameManager final : public engine::Component {
public:
    static GameManager& Instance();
    // Developer mode from the command line: every controller created afterwards has isDebug set.
    static void SetDeveloperMode(bool on) { developerMode_ = on; }

    void Awake() override;
    void Start() override;
    void Update() override;

    bool isGameEnd() const {
        return GameState == game::GameState::gameWin || GameState == game::GameState::gameOver;
    }

    void NextLevel(const std::string& sceneName) { SceneLoad(sceneName, true); }
    void Restart(const std::string& sceneName) { SceneLoad(sceneName, true); }
    void ComeBack(const std::string& sceneName) { SceneLoad(sceneName, false); }
    // Reloads the scene; the fail panel calls it directly.
    void SceneLoad(const std::string& sceneName, bool restart);

    void GameWinHandle();

    using Completion = std::function<void()>;
    // Screen gold count: coins fly from around the screen's centre (when useCoinAnim), then the
    // gold counts up by exactly `value`.
    void AddMoneyAnimation(int value, Completion ac, bool useCoinAnim, int type = 0);
    // Gold count from a point on the road: 15 coins fly to the gold icon.
    void AddMoneyAnimation(int value, const glm::vec3& pos, Completion ac);
    // Gold count from a point on the road with a single coin.
    void AddOneMoneyAnimation(int value, const glm::vec3& pos, Completion ac);

    // Timing operations (the clock's rules); the program calls OnInitCalOffline at start-up and
    // SaveData on suspend and quit.
    void OnInitCalOffline() const;
    double CalOffline() const;
    void SaveData() const;
    void AutoSave() const;
    void CheckTimeForEvent() const;
    static std::int64_t GetTimeStamp(DateTime dateTime);
    // Writes the "h:mm:ss" (or "h:mm") text of a count of seconds into the label.
    static void ToDataTime(std::int64_t time_long, engine::Text& text, bool isShowSec);

    static int GetTheOfflineCoin(int hours);
    int DynamicAnalysis() const;
    void MoblieShake(engine::HapticType hapticTypes) const;
    void PlayAdNotLoadTipAnim();
    void OnAdReward(ERewardType eRewardType);
    void HitPause(int duration);

    // Icons shared by panels, loaded on first use.
    const engine::Sprite* star1();
    const engine::Sprite* star2();
    const engine::Sprite* ad();
    const engine::Sprite* coin();

    game::GameState GameState = game::GameState::gameReady;
    int fowardSpeed = 10;
    int powerX2 = 1;
    bool magnetBuff = false;
    bool isInfinity = false;
    bool isResurgence = false;
    float infinityTime = 0.f;
    bool isTrySkin = false;
    int skinDmg = 1;
    bool isUsedAdCoin1 = false;
    bool isUsedAdCoin2 = false;
    bool isUsedAdCoin3 = false;
    bool isUsedSkinAdCoin = false;
    float playerAtkSpeed = 1.4f;
    float playerShootAtkSpeed = 0.f;
    engine::Ref<engine::GameObject> adNotLoadTips;
    bool isDebug = false;
    engine::Ref<SDKManager> sdkM;

private:
    engine::Coroutine SceneLoadIE(std::string sceneName, bool restart);
    engine::Coroutine InfinityBossKilledIE();
    engine::Coroutine ScreenMoneyIE(int value, Completion ac, bool useCoinAnim);
    engine::Coroutine WorldMoneyIE(int value, glm::vec3 pos, Completion ac, int coins);
    engine::Coroutine CountGold(int value, Completion ac);
    engine::Coroutine HitPauseIE(int duration);
    void FlyScreenCoin();
    void FlyWorldCoin(const glm::vec3& pos, bool single);
    void BuildAdNotLoadSequence();
    void PlayCoinSound() const;
    static void ReportGoldToQuest(int value);
    static void OweGold(int value);

    engine::Sequence adNotLoadSq;
    const engine::Sprite* icons_[4] = {};
    bool iconsLoaded_[4] = {};

    inline static engine::Ref<GameManager> _instance;
    inline static bool developerMode_ = false;
};

}  // namespace game
