#include "app/bot/Bot.h"

#include "app/bot/UpgradeBuyer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycast.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progression/TutorialManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/ui/BasePanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"
#include "platform/ads/SimulatedAdViews.h"

namespace app::bot {

namespace {

// A person looks at the lobby for half a second to a second and a half before playing, a little
// differently each run: the road's moving saws are met at another point of their sweep.
constexpr int kLobbyFrames = 30;
constexpr int kLobbyExtraFrames = 60;
// One who watches videos reads the lobby's offers for longer: by then the first video has loaded.
constexpr int kAdLobbyFrames = 180;
constexpr int kReplanFrames = 4;        // how late the bot reacts
constexpr float kLookAhead = 24.f;      // world units of road it reads
constexpr float kMaxDragPixels = 28.f;  // per frame, a brisk finger
constexpr float kShotsPerSecond = 1.6f;
// How long after pressing an offer, or after its video closed, the bot waits for the video or
// its reward before it goes on without them.
constexpr int kOfferGraceFrames = 20;

bool Steering(game::GameState state) {
    return state == game::GameState::gameRunning || state == game::GameState::gameObsTime;
}

std::string TopPanelName() {
    const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
    return top ? top->gameObject().name() : "";
}

// The button's object when it is on screen and can be pressed.
const engine::GameObject* Pressable(const engine::Button* button) {
    return button && button->IsInteractable() ? &button->gameObject() : nullptr;
}

// Whether `hit` is `button` or lies inside it.
bool IsWithin(const engine::GameObject* hit, const engine::GameObject& button) {
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (&t->gameObject() == &button) {
            return true;
        }
    }
    return false;
}

// The cover of the full-screen ad on screen, if any. The ad network draws it as a child of the
// panels' front layer, so only that layer's children are read, not the whole scene every frame.
const engine::GameObject* ShownFullScreenAd() {
    const engine::Transform* const front = game::UIPanelManager::GetFrontTranform();
    if (!front) {
        return nullptr;
    }
    for (const engine::Transform* child : front->children()) {
        const engine::GameObject& object = child->gameObject();
        if (object.activeInHierarchy() && object.name() == platform::kFullScreenAdName) {
            return &object;
        }
    }
    return nullptr;
}

bool IsEndScreen(const std::string& name) {
    return name == "WinPanel" || name == "FailPanel" || name == "InfinityFailPanel";
}

// The gold the save holds: the counter and what its coin counts still owe.
int StoredGold() {
    return game::GameData::Gold() + game::GameData::GoldOwed();
}

}  // namespace

Bot::Bot(std::uint64_t seed, BotPlan plan)
    : rng_(seed * 6364136223846793005ull + 1442695040888963407ull),
      plan_(plan),
      buyer_(plan.watchAds),
      lobbyFrames_((plan.watchAds ? kAdLobbyFrames : kLobbyFrames) +
                   static_cast<int>(NextUnit() * kLobbyExtraFrames)) {}

float Bot::NextUnit() {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(rng_ >> 40) / static_cast<float>(1ull << 24);
}

float Bot::NextJitter() {
    return (NextUnit() - 0.5f) * 0.6f;
}

void Bot::BeforeFrame(engine::Runtime& runtime) {
    if (finished()) {
        return;
    }
    ++frame_;
    if (tapHeld_) {
        runtime.input().PointerUp(tapAt_);
        tapHeld_ = false;
        return;
    }
    if (offerScreen_ && !offerScreen_->activeInHierarchy()) {
        offerScreen_ = nullptr;
    }
    if (WatchAd(runtime)) {
        return;
    }
    const game::BasePanel* const top = game::UIPanelManager::GetTopPanel();
    if (top && top->gameObject().name() == "TutorialPanel") {
        DoTutorialStep(runtime);
        return;
    }
    swiping_ = false;
    if (started_ && top && IsEndScreen(top->gameObject().name())) {
        if (pressed_) {
            runtime.input().PointerUp(finger_);
            pressed_ = false;
        }
        endResult_ = top->gameObject().name() == "WinPanel" ? "win" : "lose";
        if (!AwaitEndBonus(runtime, top->gameObject())) {
            result_ = endResult_;
        }
        return;
    }
    if (!endResult_.empty()) {
        result_ = endResult_;  // the end screen has left by itself after paying its bonus
        return;
    }
    if (!started_) {
        StartWhenReady(runtime);
        return;
    }
    if (TakeFirstChoice(runtime)) {
        return;
    }
    TraceState();
    times_.Update(game::GameManager::Instance().GameState, engine::Time::time());
    Steer(runtime);
}

int Bot::goldGained() const {
    return started_ ? StoredGold() - goldAtStart_ : 0;
}

bool Bot::Tap(engine::Runtime& runtime, const engine::GameObject& button) {
    const auto* rect = button.GetComponent<engine::RectTransform>();
    if (!rect) {
        return false;
    }
    const auto corners = rect->GetWorldCorners();
    const glm::vec2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    if (!IsWithin(engine::RaycastUi(at), button)) {
        return false;
    }
    tapAt_ = at;
    runtime.input().PointerDown(tapAt_);
    tapHeld_ = true;
    return true;
}

bool Bot::WatchAd(engine::Runtime& runtime) {
    const engine::GameObject* const ad = ShownFullScreenAd();
    if (!ad) {
        return false;
    }
    offerFrame_ = frame_;
    if (pressed_) {
        runtime.input().PointerUp(finger_);
        pressed_ = false;
        return true;
    }
    // Closed once it may be; until then the bot waits, as a viewer does.
    const engine::GameObject* const close = game::FindDescendant(*ad, "Close");
    if (close && close->activeInHierarchy()) {
        Tap(runtime, *close);
    }
    return true;
}

bool Bot::TakeOffer(engine::Runtime& runtime, const engine::GameObject& screen, const char* name) {
    if (!plan_.watchAds) {
        return false;
    }
    if (offerScreen_ == &screen) {
        return frame_ - offerFrame_ < kOfferGraceFrames;
    }
    const engine::GameObject* const offer = game::FindDescendant(screen, name);
    if (!offer || !offer->activeInHierarchy() ||
        !Pressable(offer->GetComponent<engine::Button>()) || !Tap(runtime, *offer)) {
        return false;
    }
    offerScreen_ = &screen;
    offerFrame_ = frame_;
    ++offersTaken_;
    spdlog::debug("bot: takes the offer {} of {} at frame {}", name, screen.name(), frame_);
    return true;
}

bool Bot::AwaitEndBonus(engine::Runtime& runtime, const engine::GameObject& screen) {
    if (!plan_.watchAds) {
        return false;
    }
    if (offerScreen_ != &screen) {
        return TakeOffer(runtime, screen, "m_Btn_ad");
    }
    // The screen turns its bonus button off once the bonus is paid.
    const engine::GameObject* const offer = game::FindDescendant(screen, "m_Btn_ad");
    const auto* const button = offer ? offer->GetComponent<engine::Button>() : nullptr;
    const bool paid = button && !button->IsInteractable();
    return !paid && frame_ - offerFrame_ < kOfferGraceFrames;
}

void Bot::StartWhenReady(engine::Runtime& runtime) {
    const std::string top = TopPanelName();
    if (top == "SkinTryPanel") {
        const engine::GameObject& offer = game::UIPanelManager::GetTopPanel()->gameObject();
        if (TakeOffer(runtime, offer, "m_Btn_get")) {
            return;
        }
        // No trial: close the offer and go on with the run.
        const engine::GameObject* close = game::FindDescendant(offer, "m_Btn_Close");
        if (close && close->activeInHierarchy()) {
            Tap(runtime, *close);
        }
        return;
    }
    auto* const hud = dynamic_cast<game::GamePanel*>(game::UIPanelManager::GetTopPanel());
    if (!hud || game::GameManager::Instance().GameState != game::GameState::gameReady) {
        readyFrames_ = 0;
        return;
    }
    if (!playPressed_) {
        if (++readyFrames_ < lobbyFrames_) {
            return;
        }
        if (readyFrames_ == lobbyFrames_) {
            goldInLobby_ = StoredGold();
        }
        if (plan_.buyUpgrades) {
            if (const UpgradeBuyer::Choice upgrade = buyer_.Next(*hud); upgrade.button) {
                if (Tap(runtime, upgrade.button->gameObject())) {
                    buyer_.Pressed(upgrade);
                    offersTaken_ += upgrade.byVideo ? 1 : 0;
                    spdlog::debug("bot: presses {}{} at frame {}",
                                  upgrade.button->gameObject().name(),
                                  upgrade.byVideo ? " for its video" : "", frame_);
                }
                return;
            }
        }
        const engine::Button* play =
            plan_.infinity ? hud->m_Btn_infinte.Get() : hud->m_Btn_play.Get();
        if (const engine::GameObject* button = Pressable(play)) {
            playPressed_ = Tap(runtime, *button);
        }
        return;
    }
    if (const engine::GameObject* start = Pressable(hud->m_Btn_start.Get());
        start && Tap(runtime, *start)) {
        levelPlayed_ = game::GameData::Level;
        goldAtStart_ = StoredGold();
        goldSpent_ = goldInLobby_ - goldAtStart_;
        started_ = true;
        times_.Start(engine::Time::time());
    }
}

bool Bot::TakeFirstChoice(engine::Runtime& runtime) {
    struct PickScreen {
        game::UIPanelType type;
        const char* offer;  // the choice a video pays for
        std::array<const char*, 2> choices;
    };
    constexpr PickScreen kPickScreens[] = {
        {game::UIPanelType::ArmSelectPanel, "m_Btn_getAll", {"m_Btn_select1", "m_Btn_select2"}},
        {game::UIPanelType::TreasurePanel, "m_Btn_getX2", {"m_Btn_get", "m_Btn_select"}},
    };
    for (const auto& [type, offer, choices] : kPickScreens) {
        const game::BasePanel* const screen = game::UIPanelManager::GetPanelNoIns(type);
        if (!screen || !screen->gameObject().activeInHierarchy()) {
            continue;
        }
        if (pressed_) {
            runtime.input().PointerUp(finger_);
            pressed_ = false;
            return true;
        }
        if (TakeOffer(runtime, screen->gameObject(), offer)) {
            return true;
        }
        for (const char* name : choices) {
            const engine::GameObject* const choice =
                game::FindDescendant(screen->gameObject(), name);
            if (choice && choice->activeInHierarchy()) {
                Tap(runtime, *choice);
                break;
            }
        }
        return true;
    }
    return false;
}

void Bot::DoTutorialStep(engine::Runtime& runtime) {
    const auto* const panel =
        dynamic_cast<const game::TutorialPanel*>(game::UIPanelManager::GetTopPanel());
    if (!panel) {
        return;
    }
    engine::Input& input = runtime.input();
    if (!panel->isCanDrag) {
        if (const engine::GameObject* target = Pressable(panel->curBtn.Get());
            target && target->activeInHierarchy()) {
            if (pressed_) {
                input.PointerUp(finger_);
                pressed_ = false;
            }
            // The play step's control is the play button itself: the run goes on from it.
            const bool playStep =
                game::TutorialManager::Instance().GetCurTutorialType() == game::TutorialType::Play;
            playPressed_ = (Tap(runtime, *target) && playStep) || playPressed_;
        }
        return;
    }
    // The swipe: a press made before the screen opened does not reach it, so lift and press
    // again, then drag left.
    if (!swiping_) {
        if (pressed_) {
            input.PointerUp(finger_);
            pressed_ = false;
            return;
        }
        finger_ = {engine::Screen::width() * 0.6f, engine::Screen::height() * 0.3f};
        input.PointerDown(finger_);
        pressed_ = true;
        swiping_ = true;
        return;
    }
    finger_.x -= kMaxDragPixels;
    input.PointerMove(finger_);
}

void Bot::TraceState() {
    const game::GameState state = game::GameManager::Instance().GameState;
    if (static_cast<int>(state) == lastState_) {
        return;
    }
    lastState_ = static_cast<int>(state);
    const game::PlayerController* squad = game::PlayerController::Instance();
    const game::CharacterState* leader = squad ? squad->characterState.Get() : nullptr;
    spdlog::debug("bot: {} at frame {}: squad {}, leader {}", game::GameStateName(state), frame_,
                  squad ? squad->playerTeamHp() : 0,
                  !leader           ? "missing"
                  : leader->isDie() ? "fallen"
                                    : "standing");
}

void Bot::Replan(engine::Runtime& runtime) {
    game::PlayerController* squad = game::PlayerController::Instance();
    const glm::vec3 position = squad->transform().position();
    scan_.Scan(runtime.physics(), position.z, kLookAhead, ahead_);
    offsets_.clear();
    offsets_.push_back(0.f);
    for (const auto& member : squad->targetSub) {
        if (member && member->activeInHierarchy()) {
            const auto* unit = member->GetComponent<game::CharacterState>();
            if (!unit || !unit->isDie()) {
                offsets_.push_back(member->transform().position().x - position.x);
            }
        }
    }
    SquadView view;
    view.size = squad->playerTeamHp();
    view.x = position.x;
    view.minX = squad->curRoud.x;
    view.maxX = squad->curRoud.y;
    view.memberOffsets = offsets_;
    view.roadSpeed = static_cast<float>(game::GameManager::Instance().fowardSpeed);
    view.shotsPerSecond = kShotsPerSecond;
    targetX_ = planner_.ChooseX(ahead_, view, NextJitter());
}

void Bot::Steer(engine::Runtime& runtime) {
    game::PlayerController* squad = game::PlayerController::Instance();
    engine::Camera* camera = engine::Camera::main();
    if (!squad || !camera || !Steering(game::GameManager::Instance().GameState)) {
        return;
    }
    engine::Input& input = runtime.input();
    if (!pressed_) {
        // On the road below the squad: the start zone has gone and the boost buttons sit at the
        // right edge, higher up.
        finger_ = {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f};
        input.PointerDown(finger_);
        pressed_ = true;
        return;
    }
    if (frame_ % kReplanFrames == 0) {
        Replan(runtime);
    }
    const glm::vec3 position = squad->transform().position();
    const float from = camera->WorldToScreenPoint(position).x;
    const float to =
        camera->WorldToScreenPoint(position + glm::vec3(targetX_ - position.x, 0.f, 0.f)).x;
    const float drag = std::clamp(to - from, -kMaxDragPixels, kMaxDragPixels);
    if (std::abs(drag) >= 1.f) {
        finger_.x += drag;
        input.PointerMove(finger_);
    }
}

}  // namespace app::bot
