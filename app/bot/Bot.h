#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/bot/LanePlanner.h"
#include "app/bot/RoadScan.h"
#include "app/bot/RunTimes.h"
#include "app/bot/UpgradeBuyer.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace app::bot {

// What kind of player the bot is.
struct BotPlan {
    bool infinity = false;     // plays the endless road instead of the next level
    bool buyUpgrades = false;  // first spends its gold in the lobby, cheapest upgrade first
    // Takes the rewarded-video offers a player who watches them would: an upgrade the gold does
    // not pay for, the skin trial, a pick screen's "take all" or double reward, and the win
    // screen's gold bonus. Each showing of an offer is tried once; when its video does not come,
    // the bot goes on as it would without it.
    bool watchAds = false;
};

// Plays one run as a person would: looks at the lobby, taps its play (or infinity) button,
// declines a skin trial offer, taps the start zone, then steers the squad with a held finger
// (taking the first choice whenever a pick screen stops the run)
// through the same input the window feeds, aiming for the lane the planner likes best. It
// reacts a few frames late and sees only so far ahead: good, not perfect.
class Bot {
public:
    explicit Bot(std::uint64_t seed, BotPlan plan = {});

    // Call before every frame.
    void BeforeFrame(engine::Runtime& runtime);

    // The win or fail screen has opened.
    bool finished() const { return !result_.empty(); }
    // "win", "lose", or "none" while the run goes on.
    std::string result() const { return finished() ? result_ : "none"; }
    // The level the run was started on (0 before it starts).
    int levelPlayed() const { return levelPlayed_; }
    // Gold won since the start tap, counting what the screen's coin counts still owe (0 before
    // it).
    int goldGained() const;
    // Gold spent on upgrades in the lobby before the run.
    int goldSpent() const { return goldSpent_; }
    // Rewarded-video offers the bot pressed.
    int offersTaken() const { return offersTaken_; }
    // Game seconds since the start tap, and of the longest boss fight.
    const RunTimes& times() const { return times_; }

private:
    void StartWhenReady(engine::Runtime& runtime);
    // A pick screen (weapon pick, treasure chest) is open: lifts the steering finger and takes
    // its first choice. False when none is open.
    bool TakeFirstChoice(engine::Runtime& runtime);
    // Presses the centre of a shown button now; it is released on the next frame.
    // Presses the button's centre when the button is what a finger there would touch (not under
    // an advertisement or another screen); false when it is covered and nothing was pressed.
    bool Tap(engine::Runtime& runtime, const engine::GameObject& button);
    // Logs (debug) each change of the run state, with the squad as it stands.
    void TraceState();
    // A full-screen advertisement covers the screen: lifts the finger, waits for the ad's close
    // button and presses it. False when no ad is showing.
    bool WatchAd(engine::Runtime& runtime);
    // With watchAds: presses the offer button `name` on `screen` once while the screen stays
    // open. True when it was pressed now.
    bool TakeOffer(engine::Runtime& runtime, const engine::GameObject& screen, const char* name);
    // The end screen is up: with watchAds, its gold bonus is asked for and paid first. True while
    // the bot still waits for it.
    bool AwaitEndBonus(engine::Runtime& runtime, const engine::GameObject& screen);
    void Steer(engine::Runtime& runtime);
    // The tutorial screen is up: press the control it points at, or swipe across the screen.
    void DoTutorialStep(engine::Runtime& runtime);
    void Replan(engine::Runtime& runtime);
    float NextUnit();  // in [0, 1)
    float NextJitter();

    std::uint64_t rng_;
    BotPlan plan_;
    UpgradeBuyer buyer_;
    int lobbyFrames_;  // how long this run's player looks at the lobby
    // The screen whose offer was pressed, until it closes.
    engine::Ref<const engine::GameObject> offerScreen_;
    // The frame the offer was pressed on, or the last one its video was on screen.
    int offerFrame_ = 0;
    int offersTaken_ = 0;
    // "win" or "lose" from the end screen, while its bonus is still being paid.
    std::string endResult_;
    int goldInLobby_ = 0;
    int goldSpent_ = 0;
    RunTimes times_;
    int readyFrames_ = 0;
    int frame_ = 0;
    bool started_ = false;
    bool playPressed_ = false;
    bool tapHeld_ = false;
    glm::vec2 tapAt_{0.f};
    bool pressed_ = false;
    glm::vec2 finger_{0.f};
    // The tutorial's swipe: the steering finger lifts, then a new press drags left.
    bool swiping_ = false;
    float targetX_ = 0.f;
    int levelPlayed_ = 0;
    int goldAtStart_ = 0;
    std::string result_;
    int lastState_ = -1;
    RoadScan scan_;
    LanePlanner planner_;
    std::vector<RoadThing> ahead_;
    std::vector<float> offsets_;
};

}  // namespace app::bot
