/*
 * Takes the game from start-up through wins and scene reloads, and animates changes of the gold
 * count. Awake sets up the shared data and run flags; Start then fills the pools, preloads what a
 * run needs and credits the time away. Longer sequences are coroutines or timers owned by this
 * component, which look up the scene's participants when they need them and skip a step whose
 * participant is absent. The gold calls share one path: report to the quest, save the amount as
 * owed, fly coins, then let CountGold move it into the balance.
 */
#include "game/flow/GameManager.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/tween/TweenCreators.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/core/SceneInstance.h"
#include "game/core/SimpleFactory.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/core/TimerExtensions.h"
#include "game/data/GameData.h"
#include "game/data/SafeMath.h"
#include "game/data/StoredValues.h"
#include "game/flow/GameClock.h"
#include "game/flow/GameTable.h"
#include "game/flow/RunParticipants.h"
#include "game/progression/QuestType.h"
#include "game/services/SDKManager.h"
#include "game/track/RoadManager.h"
#include "game/track/TrackSpawn.h"
#include "game/ui/UIPanelManager.h"

namespace game {

using engine::Ease;
using engine::Ref;

namespace {

constexpr const char* kCoinPrefab = "UIPrefabs/Coin";
constexpr const char* kWinEffect = "Eff/WinEff";
constexpr int kCoinsPerReward = 15;

// Looks the object up anew at each call, so no pointer has to be kept over a scene reload; the
// result can be null and callers test it.
template <class T>
T* Find() {
    return engine::Runtime::Current().FindObjectOfType<T>();
}

const engine::Prefab* CoinPrefab() {
    return engine::Resources::Load<engine::Prefab>(kCoinPrefab);
}

// Both coin flights pass this to DoMove, not DoLocalMove, so it must not be treated as a position
// local to the front layer.
glm::vec3 GoldIconPosition() {
    return {GameData::GoldAnimEndPos.x, GameData::GoldAnimEndPos.y, 0.f};
}

}  // namespace

GameManager& GameManager::Instance() {
    return FindOrCreateInstance(_instance, "GameManager");
}

void GameManager::Awake() {
    // A duplicate has to leave here: going on would run GameData::InitDefault again and reset its
    // own run flags while the kept controller is in use.
    if (&Instance() != this) {
        DestroyIfDuplicate(*this, Instance());
        return;
    }
    engine::Time::SetTargetFrameRate(60);
    // Either source is enough: a flag already set on the component survives when developer mode is
    // off.
    isDebug = isDebug || developerMode_;
    GameData::InitDefault();
    GameState = game::GameState::gameReady;
    isTrySkin = false;
    isResurgence = false;
    isUsedAdCoin1 = isUsedAdCoin2 = isUsedAdCoin3 = false;
    isUsedSkinAdCoin = false;
}

void GameManager::Start() {
    BuildAdNotLoadSequence();
    sdkM = &SDKManager::Instance();
    Framework::SoundSystem::Instance().OnInit();
    if (auto* enemies = Find<EnemiesParticipant>()) {
        enemies->WarmPools();
    }
    SimpleFactory::PoolWarm();
    // Without the prefab only the warm-up is skipped; start-up goes on.
    if (const engine::Prefab* coin = CoinPrefab()) {
        PoolManager::WarmPool(coin, 30, true);
    }
    UIPanelManager::OnInit();
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    // What the next run reads from disk is read while its lobby is built: its road, the sounds
    // of a run, what it spawns now and then, and the screens and effects that end it.
    RoadManager::PreloadLayout();
    Framework::SoundSystem::Instance().LoadClips(SoundDefine::Run);
    SimpleFactory::PreloadSkillTemplates();
    PreloadTrackTemplates();
    engine::Resources::Load<engine::Prefab>(kWinEffect);
    for (const UIPanelType screen :
         {UIPanelType::WinPanel, UIPanelType::FailPanel, UIPanelType::InfinityFailPanel}) {
        UIPanelManager::Preload(screen);
    }
    powerX2 = 1;
    skinDmg = 1;

    // Start-up duties of the host: the daily check, the credit for the time away, the music.
    sdkM->CheckDailyReset(GameTable::tables().eventData_tableObj);
    OnInitCalOffline();
    Framework::SoundSystem::Instance().Play(SoundDefine::Bgm, 1.f, true);
}

void GameManager::Update() {
    const float unscaled = engine::Time::unscaledDeltaTime();
    // infinityTime follows the time scale and so stands still during HitPause, while the three
    // play-time counters below run on unscaled time and keep counting.
    if (isInfinity) {
        infinityTime += engine::Time::deltaTime();
    }
    GameData::OnlineTime += unscaled;
    GameData::DailyOnlineTime += unscaled;
    GameData::OnlineTimeNoReset += unscaled;
}

// --- win -------------------------------------------------------------------------------------

void GameManager::GameWinHandle() {
    // The state changes before any wait, so isGameEnd() already holds while the win sequence
    // plays. In infinity mode InfinityBossKilledIE later sets it back to gameRunning, and no
    // WinPanel is pushed.
    GameState = game::GameState::gameWin;
    if (isInfinity) {
        engine::StartCoroutine(*this, InfinityBossKilledIE());
        return;
    }
    engine::GameObject* effect =
        PoolManager::SpawnObject(engine::Resources::Load<engine::Prefab>(kWinEffect));
    // The timers fire long after this method has returned, so they hold a Ref they can test
    // instead of a raw pointer to an object that may be gone.
    const Ref<engine::GameObject> effectRef(effect);
    if (effect) {
        // Prepared while hidden; the first timer shows it.
        effect->SetActive(false);
        effect->transform().SetParent(UIPanelManager::GetFrontTranform(), false);
        effect->transform().SetLocalPosition(glm::vec3(0.f));
        effect->transform().SetLocalScale(glm::vec3(400.f));
    }
    // Both timers start now, so their delays don't add up: the effect appears at 0.8 s and is
    // hidden at 3.5 s, when the WinPanel comes, which leaves it visible for about 2.7 s.
    TimerExtensions::AttachTimer(*this, 0.8f, [effectRef] {
        if (effectRef) {
            effectRef->SetActive(true);
        }
        if (auto* squad = Find<SquadParticipant>()) {
            squad->GameWin();
        }
        ++GameData::KillEnemy;
        Framework::SoundSystem::Instance().Play(SoundDefine::Win);
    });
    TimerExtensions::AttachTimer(*this, 3.5f, [effectRef] {
        if (effectRef) {
            effectRef->SetActive(false);
        }
        if (auto* squad = Find<SquadParticipant>()) {
            squad->DisableRootMotion();
        }
        UIPanelManager::PushPanel(UIPanelType::WinPanel, UIPanelLayer::Middle_1);
    });
}

engine::Coroutine GameManager::InfinityBossKilledIE() {
    co_await engine::WaitForSeconds{0.8f};
    if (auto* squad = Find<SquadParticipant>()) {
        squad->GameWin();
    }
    ++GameData::KillEnemy;
    // Turns the music down under the win sound; with sound switched off the volume is 0, since a
    // fixed 0.2 would make it audible.
    Framework::SoundSystem::Instance().SetSoundVolume(SoundDefine::Bgm,
                                                      GameData::IsSound ? 0.2f : 0.f);
    Framework::SoundSystem::Instance().Play(SoundDefine::Win);
    co_await engine::WaitForSeconds{2.5f};

    Messenger::Broadcast(GameDefine::Listener::ResetRoad);
    if (auto* squad = Find<SquadParticipant>()) {
        squad->DisableRootMotion();
        squad->BossTimeEndSort();
    }
    co_await engine::WaitForSeconds{2.4f};

    if (auto* squad = Find<SquadParticipant>()) {
        squad->StopRunAnim();
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        // Both camera tweens last 1 s, the same as the wait after them, so play resumes once the
        // camera has arrived. Change the three durations together.
        engine::DoRotate(camera->transform(), {45.f, 0.f, 0.f}, 1.f).SetEase(Ease::OutCubic);
        engine::DoMoveZ(camera->transform(), -5.f, 1.f).SetEase(Ease::OutCubic);
    }
    co_await engine::WaitForSeconds{1.f};

    if (auto* skills = Find<SkillsParticipant>()) {
        skills->ClearBossTimeTrace();
    }
    // Until this line isGameEnd() is still true; the road and the squad's controls are released
    // after it.
    GameState = game::GameState::gameRunning;
    if (auto* road = Find<RoadParticipant>()) {
        road->ClearBossTimeAndEnd();
    }
    if (auto* squad = Find<SquadParticipant>()) {
        squad->HandleAtkAnim(true);
        squad->StartRunAnim();
        squad->SetController(true);
    }
}

// --- scene reload ----------------------------------------------------------------------------

void GameManager::SceneLoad(const std::string& sceneName, bool restart) {
    engine::StartCoroutine(*this, SceneLoadIE(sceneName, restart));
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first co_await. The coroutine also uses this component after
// the load, so the controller must outlive the old scene.
engine::Coroutine GameManager::SceneLoadIE(std::string sceneName, bool restart) {
    powerX2 = 1;
    magnetBuff = false;
    // A pause may have left the scale at 0, and scaled waits in the next run would then never end.
    engine::Time::SetTimeScale(1.f);
    UIPanelManager::PopAllPanel();
    // Tweens are ended before the load, while the objects they move still exist.
    engine::Tweens().CompleteAll(false);
    co_await engine::NextFrame{};

    if (!runtime().LoadSceneAsync(sceneName)) {
        co_return;  // logged by the runtime; the current scene stays
    }
    // The lookups below must find the new scene's objects, so nothing is reset until loading is
    // over and two more frames have passed.
    co_await engine::WaitUntil{[this] { return !runtime().isLoadingScene(); }};
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    GameData::LvReset();
    // Used again further down, which is valid because nothing in between suspends; a co_await
    // added there would call for a new lookup.
    auto* skills = Find<SkillsParticipant>();
    if (skills) {
        skills->ResetLevel();
    }
    if (auto* enemies = Find<EnemiesParticipant>()) {
        enemies->ClearLiveEnemies();
    }
    if (auto* skins = Find<SkinsParticipant>()) {
        skins->Init();
    }
    if (skills) {
        skills->ResetAll();
    }
    isResurgence = false;
    // Set before the panel is pushed and the messages go out, so their receivers already see
    // gameReady.
    GameState = game::GameState::gameReady;
    if (auto* squad = Find<SquadParticipant>()) {
        if (engine::Transform* label = squad->soldierNumCanvas()) {
            // The label gets fixed values, so a scale or height left from the last run doesn't
            // carry over.
            label->SetLocalScale(glm::vec3(0.015f));
            glm::vec3 position = label->localPosition();
            position.y = 5.79f;
            label->SetLocalPosition(position);
        }
    }
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
    // One of the two messages goes out, depending on how the scene was left: NextLevel and Restart
    // send GameRestart, ComeBack sends GameBack. GameReset follows in both cases.
    Messenger::Broadcast(restart ? GameDefine::Listener::GameRestart
                                 : GameDefine::Listener::GameBack);
    Messenger::Broadcast(GameDefine::Listener::GameReset);
    if (auto* enemies = Find<EnemiesParticipant>()) {
        enemies->WarmPools();
    }
    SimpleFactory::PoolWarm();
    Messenger::Broadcast(GameDefine::Listener::SkinSelect2, ReadStoredInt("SkinSelectIndex"), true);
}

// --- gold count ------------------------------------------------------------------------------

void GameManager::PlayCoinSound() const {
    Framework::SoundSystem::Instance().Play(SoundDefine::Coin);
}

// Every visible gold gain comes through the three counts below, so they are what the "Collect
// gold" quest counts (nothing else reports gold to it, and it could never be finished).
void GameManager::ReportGoldToQuest(int value) {
    // Spending comes through the same calls with a negative value and must not lower the quest's
    // progress.
    if (value > 0) {
        Messenger::Broadcast(GameDefine::Listener::Quest, QuestType::ColletGold, value);
    }
}

// A reward is stored the moment it is promised; the count only shows it arriving.
void GameManager::OweGold(int value) {
    if (value > 0) {
        GameData::AddGoldOwed(value);
        GameData::SaveGold();
    }
}

// The quest report and the owed amount are settled before the coroutine starts, so they don't
// depend on the animation finishing. A negative value skips both and is simply counted down by
// CountGold.
void GameManager::AddMoneyAnimation(int value, Completion ac, bool useCoinAnim, int /*type*/) {
    ReportGoldToQuest(value);
    OweGold(value);
    engine::StartCoroutine(*this, ScreenMoneyIE(value, std::move(ac), useCoinAnim));
}

void GameManager::AddMoneyAnimation(int value, const glm::vec3& pos, Completion ac) {
    ReportGoldToQuest(value);
    OweGold(value);
    engine::StartCoroutine(*this, WorldMoneyIE(value, pos, std::move(ac), kCoinsPerReward));
}

// Differs from the 15-coin version only in the picture: the whole value is paid, whatever the
// number of coins.
void GameManager::AddOneMoneyAnimation(int value, const glm::vec3& pos, Completion ac) {
    ReportGoldToQuest(value);
    OweGold(value);
    engine::StartCoroutine(*this, WorldMoneyIE(value, pos, std::move(ac), 1));
}

// One coin of a screen reward: it grows for 0.5 s at a random point within 400 units of the front
// layer's origin, flies to the icon for 0.5 s and goes back to the pool.
void GameManager::FlyScreenCoin() {
    engine::Transform* front = UIPanelManager::GetFrontTranform();
    engine::GameObject* coin = PoolManager::SpawnObject(CoinPrefab());
    if (!coin || !front) {
        return;
    }
    const Ref<engine::GameObject> coinRef(coin);
    coin->transform().SetParent(front, false);
    const glm::vec2 offset = engine::Random::insideUnitCircle() * 400.f;
    coin->transform().SetLocalPosition({offset.x, offset.y, 0.f});
    coin->transform().SetLocalScale(glm::vec3(0.f));
    // Screen rewards are paid on screens that may pause the game: coins fly on real time.
    engine::DoScale(coin->transform(), 1.f, 0.5f)
        .SetEase(Ease::OutQuint)
        .SetUpdate(true)
        .OnComplete([coinRef] {
            // The coin may have gone while it was growing, so it is tested before the second tween
            // is started on it.
            if (!coinRef) {
                return;
            }
            engine::DoMove(coinRef->transform(), GoldIconPosition(), 0.5f)
                .SetUpdate(true)
                .OnComplete([coinRef] { PoolManager::ReleaseObject(coinRef); });
        });
}

engine::Coroutine GameManager::ScreenMoneyIE(int value, Completion ac, bool useCoinAnim) {
    PlayCoinSound();
    if (useCoinAnim) {
        for (int i = 0; i < kCoinsPerReward; ++i) {
            FlyScreenCoin();
        }
        // Counting starts while the coins are still flying: they land at about 1.0 s, and the
        // count runs from 0.6 s to about 1.35 s. The wait is in real time, like the coins, so a
        // paused screen doesn't hold back the gold.
        co_await engine::WaitForSecondsRealtime{0.6f};
    }
    engine::StartCoroutine(*this, CountGold(value, std::move(ac)));
}

// One coin of a road reward: it starts where the world point appears on the screen, drifts aside,
// then flies to the gold icon and returns to the pool.
void GameManager::FlyWorldCoin(const glm::vec3& pos, bool single) {
    engine::Transform* front = UIPanelManager::GetFrontTranform();
    engine::GameObject* coin = PoolManager::SpawnObject(CoinPrefab());
    if (!coin || !front) {
        return;
    }
    // A pooled coin can still carry the alpha and text of its last use, so both are set anew.
    if (auto* group = coin->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(1.f);
        if (engine::Transform* first = coin->transform().GetChild(0)) {
            if (auto* text = first->gameObject().GetComponent<engine::Text>()) {
                text->SetText("");
            }
        }
    }
    // Parented first, because the positions set below are local to the front layer.
    coin->transform().SetParent(front, false);

    // Stays at the front layer's origin when there is no camera or no RectTransform to convert
    // with.
    glm::vec2 start{0.f};
    const engine::Camera* camera = engine::Camera::main();
    const auto* frontRect = front->gameObject().GetComponent<engine::RectTransform>();
    if (camera && frontRect) {
        const glm::vec3 screen = camera->WorldToScreenPoint(pos);
        engine::ScreenPointToLocalPoint(*frontRect, {screen.x, screen.y}, start);
    }
    glm::vec2 target;
    // A single coin stays within 80 units of its start; the negative factor only mirrors the
    // direction. From (100, 50), a random (0.5, 0) times -40 gives (80, 50). Coins of a group
    // spread around the layer's origin instead, up to 350 units out, wherever they started.
    if (single) {
        target = start + engine::Random::insideUnitCircle() *
                             static_cast<float>(engine::Random::Range(-80, 0));
    } else {
        target = engine::Random::insideUnitCircle() * 350.f;
    }
    engine::Transform& t = coin->transform();
    t.SetLocalPosition({start.x, start.y, 0.f});
    t.SetLocalScale(glm::vec3(0.f));
    const Ref<engine::GameObject> coinRef(coin);
    // The flight to the icon begins at 0.6 s, 0.1 s before the drift ends, and lasts 0.7 s. The
    // release at 1.3 s is the sum of the two, so it must move with them or the coin vanishes early
    // or lingers on the icon.
    engine::NewSequence(coin)
        .Append(engine::DoLocalMove(t, {target.x, target.y, 0.f}, 0.7f).SetEase(Ease::OutQuint))
        .Join(engine::DoScale(t, 1.f, 0.5f).SetEase(Ease::OutQuint))
        .Insert(0.6f, engine::DoMove(t, GoldIconPosition(), 0.7f))
        .InsertCallback(1.3f, [coinRef] { PoolManager::ReleaseObject(coinRef); });
}

// The position is copied because the caller's reference may not last as long as the coroutine. A
// count of 1 also selects the short drift in FlyWorldCoin.
engine::Coroutine GameManager::WorldMoneyIE(int value, glm::vec3 pos, Completion ac, int coins) {
    PlayCoinSound();
    for (int i = 0; i < coins; ++i) {
        FlyWorldCoin(pos, coins == 1);
    }
    // Leaves the coins their 1.3 s to land before the count begins.
    co_await engine::WaitForSeconds{1.5f};
    engine::StartCoroutine(*this, CountGold(value, std::move(ac)));
}

// Spreads the value over 0.75 s of unscaled time, so it also finishes while the game is paused,
// and pays exactly the value at any frame rate.
engine::Coroutine GameManager::CountGold(int value, Completion ac) {
    constexpr double kCountSeconds = 0.75;
    const double start = engine::Time::unscaledTime();
    // A reward's part that arrives stops being owed; a negative count is spending, never owed.
    const auto pay = [value](int step) {
        // Both amounts move by the same step, so balance plus owed stays constant during the count
        // and no part of a reward is counted twice.
        if (value > 0) {
            GameData::AddGoldOwed(-step);
        }
        GameData::AddGold(step);
    };
    int added = 0;
    for (;;) {
        const double t = engine::Time::unscaledTime() - start;
        if (t >= kCountSeconds) {
            break;
        }
        // The running total due by now, of which only the part not yet paid is added. For a value
        // of 10, frames at 0.2 s and 0.5 s give totals of 3 and 7, so 3 and then 4 are paid.
        const int due = static_cast<int>(std::ceil(value * t / kCountSeconds));
        pay(due - added);
        added = due;
        co_await engine::NextFrame{};
    }
    // Pays what the frames left over, 3 in that example; after one very long frame this can be
    // nearly everything.
    pay(value - added);
    GameData::SaveGold();
    // Called once the full value is in the balance and saved. The refresh messages come after it,
    // so they also cover what the callback changed.
    if (ac) {
        ac();
    }
    Messenger::Broadcast(GameDefine::Listener::RefreshAdIcon, isUsedSkinAdCoin);
    Messenger::Broadcast(GameDefine::Listener::GamePanelUI);
}

// --- clock -----------------------------------------------------------------------------------

void GameManager::OnInitCalOffline() const {
    GameClock::OnInitCalOffline();
}

double GameManager::CalOffline() const {
    return GameClock::CalOffline();
}

void GameManager::SaveData() const {
    // sdkM is empty until Start has run; a save before that goes through the singleton.
    GameClock::SaveData(sdkM ? *sdkM : SDKManager::Instance());
}

void GameManager::AutoSave() const {
    GameClock::AutoSave();
}

void GameManager::CheckTimeForEvent() const {
    GameClock::CheckTimeForEvent(sdkM ? *sdkM : SDKManager::Instance());
}

std::int64_t GameManager::GetTimeStamp(DateTime dateTime) {
    return GameClock::GetTimeStamp(dateTime);
}

void GameManager::ToDataTime(std::int64_t time_long, engine::Text& text, bool isShowSec) {
    text.SetText(GameClock::ToDataTime(time_long, isShowSec));
}

// --- small operations ------------------------------------------------------------------------

int GameManager::GetTheOfflineCoin(int hours) {
    // That is 30 gold per level and hour: level 5 and 3 hours give 450.
    return SaturateToInt(std::round(GameData::Level * 20 * 1.5 * hours));
}

int GameManager::DynamicAnalysis() const {
    // Without a squad or skills component its factor is 0, and so is the result. With 100 hp,
    // powerX2 1, PowerLv 2, skinDmg 1 and 3 key levels it is 100 * 6 * 3 = 1800.
    const auto* squad = Find<SquadParticipant>();
    const auto* skills = Find<SkillsParticipant>();
    const double hp = squad ? squad->playerTeamHp() : 0.0;
    const double keyLevels = skills ? skills->GetKeySkillTotalLv() : 0.0;
    return SaturateToInt(hp * (powerX2 * (GameData::PowerLv * 2.0 + skinDmg + 1)) * keyLevels);
}

void GameManager::MoblieShake(engine::HapticType hapticTypes) const {
    if (GameData::IsVbOn) {
        engine::Haptics::Play(hapticTypes);
    }
}

void GameManager::BuildAdNotLoadSequence() {
    if (!adNotLoadTips) {
        return;
    }
    engine::Transform& tips = adNotLoadTips->transform();
    // Grows the tip for 0.7 s, holds it for 1 s and flattens it in 0.35 s, on real time. It is
    // built paused so nothing shows at start-up, and without auto-kill so that Restart can replay
    // it.
    adNotLoadSq = engine::NewSequence(this)
                      .Append(engine::DoScale(tips, glm::vec3(1.f), 0.7f))
                      .AppendInterval(1.f)
                      .Append(engine::DoScale(tips, glm::vec3(1.f, 0.f, 1.f), 0.35f))
                      .SetEase(Ease::OutQuint)
                      .SetUpdate(true)
                      .SetAutoKill(false)
                      .Pause();
}

void GameManager::PlayAdNotLoadTipAnim() {
    // Covers a sequence that was never built because the tip was not yet assigned in Start, or one
    // that has since been killed.
    if (!adNotLoadSq.IsActive()) {
        BuildAdNotLoadSequence();
    }
    adNotLoadSq.Restart();
}

void GameManager::OnAdReward(ERewardType eRewardType) {
    // Other reward types do nothing here.
    if (eRewardType == ERewardType::AddGold) {
        AddMoneyAnimation(GetTheOfflineCoin(3), nullptr, true);
    }
}

void GameManager::HitPause(int duration) {
    engine::StartCoroutine(*this, HitPauseIE(duration));
}

engine::Coroutine GameManager::HitPauseIE(int duration) {
    engine::Time::SetTimeScale(0.f);
    // The duration counts sixtieths of a second, so 6 means 0.1 s. The wait must be in real time:
    // with the scale at 0 a scaled one would never end.
    co_await engine::WaitForSecondsRealtime{static_cast<float>(duration) / 60.f};
    engine::Time::SetTimeScale(1.f);
}

// --- icons -----------------------------------------------------------------------------------

namespace {
// The separate flag records the attempt, not its success, so an icon that failed to load stays
// null and isn't looked for again on each call.
const engine::Sprite* LoadIcon(const engine::Sprite*& slot, bool& loaded, const char* path) {
    if (!loaded) {
        slot = engine::Resources::Load<engine::Sprite>(path);
        loaded = true;
    }
    return slot;
}
}  // namespace

// Each accessor has its own index into both arrays; a new icon needs a fresh index and both arrays
// enlarged.
const engine::Sprite* GameManager::star1() {
    return LoadIcon(icons_[0], iconsLoaded_[0], "UI/stars1");
}
const engine::Sprite* GameManager::star2() {
    return LoadIcon(icons_[1], iconsLoaded_[1], "UI/stars2");
}
const engine::Sprite* GameManager::ad() {
    return LoadIcon(icons_[2], iconsLoaded_[2], "UI/ad");
}
const engine::Sprite* GameManager::coin() {
    return LoadIcon(icons_[3], iconsLoaded_[3], "UI/coin");
}

}  // namespace game
