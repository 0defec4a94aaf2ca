/*
 * Drives one session from set-up to exit status. Boot opens the backend, storage and content and
 * starts the first scene, Step advances one frame at a time until it returns false, and Finish
 * saves and then reports. Boot has to succeed first, because the others use the runtime it makes.
 * With a window the renderer may still be in the making when Boot returns, so drawing and
 * screenshots fetch it through Renderer, which can fail the start while the loop is already
 * running. The frame count, frame limit and failure flag decide when the loop ends.
 */
#include "app/App.h"

#include "app/render/FrameRenderer.h"
#include "app/render/RendererStart.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "app/WindowBackend.h"
#include "app/bot/Bot.h"
#include "engine/core/LogText.h"
#include "engine/core/Random.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveHealth.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Input.h"
#include "game/GameContent.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/flow/NetworkTime.h"
#include "game/flow/NtpServer.h"
#include "game/flow/RunRecord.h"
#include "game/services/SDKManager.h"
#include "game/squad/PlayerController.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "platform/ads/AdSettings.h"
#include "platform/store/StoreSettings.h"

namespace app {

App::App(Options options, std::function<void()> onLobbyShown)
    : options_(std::move(options)), onLobbyShown_(std::move(onLobbyShown)) {}

// Clears the global table and backend pointers while the members still exist. The members then go
// in reverse order of declaration, so the renderer and the runtime are destroyed before the
// backend.
App::~App() {
    game::GameTable::UseTables(nullptr);
    engine::Backend::SetCurrent(nullptr);
}

int App::Run() {
    if (!Boot()) {
        return 1;
    }
    while (Step()) {
    }
    // A renderer that fails inside the loop gives status 1 and skips Finish, so such a start
    // neither saves nor writes a report.
    return startFailed_ ? 1 : Finish();
}

int App::Finish() {
    // Set first because ConfirmFinalSave only ever lowers it; the report comes last because it
    // carries the flag.
    saved_ = true;
    ConfirmFinalSave(SaveProgress());
    WriteReport();
    return saved_ ? 0 : kExitSaveFailed;
}

// Once saved_ is false, further calls return early, so the loss is logged once and a later success
// does not undo it.
void App::ConfirmFinalSave(bool held) {
    if (held || !saved_) {
        return;
    }
    saved_ = false;
    spdlog::error("the final save failed, progress since the last save is lost: {}",
                  engine::LogSafe(runtime_->saveHealth().FirstError()));
}

bool App::OpenBackend() {
    if (options_.headless) {
        backend_ = std::make_unique<engine::HeadlessBackend>();
        return true;
    }
    std::string error;
    WindowBackend window = OpenWindowBackend(options_, &error);
    if (!window.backend) {
        spdlog::error("cannot start: {} (--headless runs without a window)", error);
        return false;
    }
    backend_ = std::move(window.backend);
    // When the renderer is made on its own thread, Boot carries on meanwhile; otherwise Renderer
    // takes it here, and a failure makes Boot return false.
    rendererStart_ = std::make_unique<RendererStart>(*window.surface);
    // Made at once: it is checked now, as a start that cannot draw fails here.
    return rendererStart_->onItsThread() || Renderer() != nullptr;
}

// Takes the result from rendererStart_ once and then drops that object, so later calls return the
// stored pointer at once. Without a window both pointers are null: the caller gets null, but
// startFailed_ stays false.
FrameRenderer* App::Renderer() {
    if (!rendererStart_) {
        return renderer_.get();
    }
    renderer_ = rendererStart_->Take();
    rendererStart_.reset();
    if (!renderer_ || !renderer_->ok()) {
        spdlog::error("cannot start: {}", renderer_ ? "the renderer's shaders do not build"
                                                    : "the renderer has no drawing context");
        // Dropped even if it exists but is not ok, so that no later call hands it out.
        renderer_.reset();
        startFailed_ = true;
    }
    return renderer_.get();
}

void App::RenderFrame() {
    // Cleared first so that either early return below leaves the frame unpresented.
    frameDrawn_ = false;
    // Applies only until the renderer is taken; after that, frames during a scene load are drawn
    // too.
    if (rendererStart_ && runtime_->isLoadingScene()) {
        return;
    }
    FrameRenderer* const renderer = Renderer();
    if (!renderer) {
        return;
    }
    renderer->SetLabelPassingEffects(game::UIPanelManager::GetFrontTranform());
    renderer->Render();
    frameDrawn_ = true;
}

bool App::Boot() {
    // Zero point of both the lobby time and the report's wall_seconds, so opening the window
    // counts towards them.
    start_ = std::chrono::steady_clock::now();
    if (!OpenBackend()) {
        return false;
    }
    engine::Backend::SetCurrent(backend_.get());
    runtime_ = std::make_unique<engine::Runtime>();
    // Which pointer is set depends on whether OpenBackend already took the renderer. Headless has
    // neither, so no render step is installed and frameDrawn_ keeps its initial true.
    if (renderer_ || rendererStart_) {
        runtime_->SetRenderStep([this] { RenderFrame(); });
    }
    game::GameManager::SetDeveloperMode(options_.dev);
    if (options_.seed) {
        engine::Random::InitState(*options_.seed);
    }
    // Opened before the overrides below are written through PlayerPrefs, and those are written
    // before the scenes start.
    runtime_->OpenStorage(options_.dataDir);
    if (options_.level) {
        engine::PlayerPrefs::SetInt("Level", *options_.level);
    }
    const std::pair<const char*, std::optional<int>> storedBeforeBoot[] = {
        {"PowerLv", options_.powerLv},
        {"SpeedLv", options_.speedLv},
        {"SoldierLv", options_.soldierLv},
        {"TutorialPro", options_.tutorialStep}};
    for (const auto& [key, value] : storedBeforeBoot) {
        // Tests whether the option was given, not its value: --power-lv 0 stores a 0, while
        // leaving it out keeps what the player has stored.
        if (value) {
            engine::PlayerPrefs::SetInt(key, *value);
        }
    }

    std::string error;
    if (!game::SetUpContent(options_.contentDir, tables_, &error)) {
        spdlog::error("cannot start: {}", error);
        return false;
    }

    if (!options_.timeServer.empty()) {
        const auto server = game::NTP::ParseTimeServer(options_.timeServer);
        if (!server) {
            spdlog::error("cannot start: bad --time-server \"{}\"", options_.timeServer);
            return false;
        }
        game::NTP::NetworkTime::Configure(*server);
        game::NTP::NetworkTime::GetInstance().StartQueryInBackground();
    }

    ConfigureAds();
    // Must come before FirstScene, which under "auto" asks StoreConfig whether a store is
    // configured.
    ConfigureStore();

    if (!game::StartGameScenes(*runtime_, FirstScene())) {
        spdlog::error("cannot start: the boot scene {} is missing", FirstScene());
        return false;
    }
    // Without --seed the bot gets seed 1, whereas the game's random generator is then not seeded
    // here at all.
    if (options_.bot) {
        bot_ = std::make_unique<bot::Bot>(
            options_.seed.value_or(1),
            bot::BotPlan{options_.infinity, options_.botUpgrades, options_.botAds});
    }
    // A bot's run ends on its end screen, or after --bot-seconds of play (frames at 60 a second).
    frameLimit_ = options_.frames ? options_.frames
                  : bot_          ? std::optional<int>(static_cast<int>(options_.botSeconds * 60.0))
                                  : std::nullopt;
    return true;
}

void App::ConfigureAds() const {
    platform::AdSettings ads;
    const std::pair<std::string*, const std::optional<std::string>*> texts[] = {
        {&ads.appId, &options_.adAppId},
        {&ads.appKey, &options_.adAppKey},
        {&ads.rewardedPlacement, &options_.adRewardPlacement},
        {&ads.interstitialPlacement, &options_.adInterstitialPlacement},
        {&ads.bannerPlacement, &options_.adBannerPlacement},
        {&ads.scenarioId, &options_.adScenario}};
    // Copies only options that were given. One given as an empty string still replaces the
    // default.
    for (const auto& [setting, option] : texts) {
        if (*option) {
            *setting = **option;
        }
    }
    ads.loadDelaySeconds = options_.adLoadDelay.value_or(ads.loadDelaySeconds);
    ads.fillRate = options_.adFillRate.value_or(ads.fillRate);
    ads.videoSeconds = options_.adVideoSeconds.value_or(ads.videoSeconds);
    ads.closeAfterSeconds = options_.adCloseAfter.value_or(ads.closeAfterSeconds);
    ads.forcedFailure =
        platform::ParseAdForcedFailure(options_.adFail).value_or(platform::AdForcedFailure::None);
    // The ads share --seed with the game and the bot, so one option sets all three.
    ads.seed = options_.seed.value_or(ads.seed);
    platform::AdConfig::Configure(std::move(ads));
}

// Unlike the ad settings, the texts are copied even when empty; only the timeout falls back to the
// platform's own default.
void App::ConfigureStore() const {
    platform::StoreSettings store;
    store.serverUrl = options_.storeServer;
    store.clientId = options_.storeClientId;
    store.clientToken = options_.storeClientToken;
    store.caFile = options_.storeCaFile;
    store.account = options_.storeAccount;
    store.password = options_.storePassword;
    store.requestTimeoutSeconds = options_.storeTimeout.value_or(store.requestTimeoutSeconds);
    platform::StoreConfig::Configure(std::move(store));
}

// "store" picks the start screen even with no store configured, "auto" needs a configured one, and
// any other value gives the boot scene.
const char* App::FirstScene() const {
    const bool store =
        options_.startScreen == "store" ||
        (options_.startScreen == "auto" && platform::StoreConfig::settings().configured());
    return store ? game::kStartScreenScene : game::kBootScene;
}

bool App::SaveProgress() {
    return Lifecycle::SaveProgress(*runtime_);
}

// Headless runs have no renderer, so --screenshot does nothing there. A failed write is logged and
// leaves the exit status alone.
void App::TakeScreenshot() {
    if (options_.screenshot.empty()) {
        return;
    }
    FrameRenderer* const renderer = Renderer();
    if (!renderer) {
        return;
    }
    std::string error;
    if (!renderer->Screenshot(options_.screenshot, options_.windowSize, error)) {
        spdlog::error("the screenshot cannot be written: {}", error);
    }
}

void App::SaveKeyScreenshot() {
    FrameRenderer* const renderer = Renderer();
    if (!renderer) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp takes 15 characters and the terminator. The frame number added to the file name
    // keeps two shots within one second apart.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path file =
        options_.dataDir / "screenshots" /
        ("squadrun-" + std::string(stamp) + "-" + std::to_string(frames_) + ".png");
    std::string error;
    std::filesystem::create_directories(file.parent_path());
    if (renderer->Screenshot(file, options_.windowSize, error)) {
        spdlog::info("screenshot saved to {}", file.string());
    } else {
        spdlog::error("the screenshot cannot be written: {}", error);
    }
}

// A frame runs in a fixed order: limit, bot, events, game frame, screenshots, present, count. Each
// early return comes before the count, so frames_ holds completed frames only.
bool App::Step() {
    // With --frames 3 the calls at counts 0, 1 and 2 run a frame and the fourth call stops.
    if (frameLimit_ && frames_ >= *frameLimit_) {
        return false;
    }
    if (bot_) {
        bot_->BeforeFrame(*runtime_);
        if (bot_->finished()) {
            // The bot can end well before the frame limit, so the last frame is captured here
            // instead of at the limit check below.
            TakeScreenshot();
            return false;
        }
    }
    const engine::AppEvents events = backend_->PollEvents(runtime_->input());
    lifecycle_.OnFrame(events, *runtime_);
    if (events.quit || runtime_->quitRequested()) {
        return false;
    }
    // Read before the frame, which ends the input's frame.
    const bool screenshotKey = runtime_->input().GetKeyDown(engine::Key::kF12);
    runtime_->Frame(backend_->FrameDelta());
    // RenderFrame runs inside Frame and is where a late renderer failure shows up, so the flag is
    // read straight afterwards.
    if (startFailed_) {
        return false;
    }
    if (screenshotKey) {
        SaveKeyScreenshot();
    }
    if (frameLimit_ && frames_ + 1 == *frameLimit_) {
        TakeScreenshot();  // the finished frame, before it is presented
    }
    if (frameDrawn_) {
        backend_->Present();
    }
    ++frames_;
    TimeBossFight();
    NoteLobbyShown();
    return true;
}

// Called after frames_ goes up, so the stored number is at least 1 and 0 can mean that the lobby
// has not been seen.
void App::NoteLobbyShown() {
    if (lobbyFrame_ > 0) {
        return;
    }
    const game::BasePanel* lobby =
        game::UIPanelManager::GetPanelNoIns(game::UIPanelType::GamePanel);
    if (!lobby || !lobby->gameObject().activeInHierarchy()) {
        return;
    }
    lobbyFrame_ = frames_;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    spdlog::info("the lobby is on screen {:.1f} ms after boot, at frame {}", seconds * 1e3,
                 frames_);
    if (onLobbyShown_) {
        onLobbyShown_();
    }
    if (options_.untilLobby) {
        // Makes the limit equal to the frames already done, so the next Step stops before running
        // another.
        frameLimit_ = frames_;
        TakeScreenshot();  // drawn anew: the lobby frame as it was presented
    }
}

void App::TimeBossFight() {
    // Before its start tap the play scene (and with it the run controller) may not be there.
    if (!bot_ || bot_->levelPlayed() == 0 ||
        game::GameManager::Instance().GameState != game::GameState::gameBossTime) {
        return;
    }
    bossLast_ = std::chrono::steady_clock::now();
    // The first boss frame sets both time stamps; later ones move only bossLast_.
    if (bossFrames_++ == 0) {
        bossFirst_ = bossLast_;
    }
}

// Callable at any time after Boot. Objects a scene may lack, such as the manager, top panel or
// squad, are checked for null and reported as "none", an empty name or 0.
std::string App::Report() const {
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    nlohmann::json report;
    const auto* manager = runtime_->FindObjectOfType<game::GameManager>(true);
    report["state"] = manager ? game::GameStateName(manager->GameState) : "none";
    // A bot run reports the level it played; before it has started one, or without a bot, the
    // current GameData level is given.
    report["level"] = bot_ && bot_->levelPlayed() > 0 ? bot_->levelPlayed() : game::GameData::Level;
    report["gold"] = game::GameData::Gold();
    report["frames"] = frames_;
    report["sim_seconds"] = runtime_->time().time;
    report["wall_seconds"] = wallSeconds;
    report["lobby_frame"] = lobbyFrame_;
    report["saved"] = saved_;
    report["tutorial_step"] = game::GameData::TutorialPro;
    const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
    report["top_panel"] = top ? top->gameObject().name() : "";
    const game::PlayerController* squad = game::PlayerController::Instance();
    // Where the squad stands across the road: a steered run moves it.
    report["squad_x"] = squad ? squad->transform().position().x : 0.f;
    if (bot_) {
        report["result"] = bot_->result();
        report["gold_gained"] = bot_->goldGained();
        report["squad"] = squad ? squad->playerTeamHp() : 0;
        report["kills"] = game::RunRecord::kills();
        report["figures"] = game::RunRecord::figures();
        report["bosses"] = game::RunRecord::bosses();
        report["gold_spent"] = bot_->goldSpent();
        report["ad_offers"] = bot_->offersTaken();
        report["run_seconds"] = bot_->times().runSeconds();
        report["boss_seconds"] = bot_->times().longestBossSeconds();
        report["upgrades"] = {{"power", game::GameData::PowerLv},
                              {"speed", game::GameData::SpeedLv},
                              {"soldier", game::GameData::SoldierLv}};
        // Frames per real second while the boss fight lasted (0 without one).
        const double bossSeconds = std::chrono::duration<double>(bossLast_ - bossFirst_).count();
        // Time stamps enclose one interval fewer than there are frames: 121 frames over 2 s give
        // 120 / 2 = 60. A single frame has no span and reports 0.
        report["boss_fps"] = bossFrames_ > 1 && bossSeconds > 0.0
                                 ? static_cast<double>(bossFrames_ - 1) / bossSeconds
                                 : 0.0;
    }
    return report.dump(2) + "\n";
}

void App::WriteReport() const {
    if (options_.report.empty()) {
        return;
    }
    std::string error;
    if (!engine::WriteFileAtomically(options_.report, Report(), &error)) {
        spdlog::error("the report cannot be written: {}", error);
    }
}

}  // namespace app
