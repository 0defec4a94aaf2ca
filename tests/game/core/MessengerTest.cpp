/*
 * Exercises the global message bus: listeners are added under a name, a broadcast calls those
 * whose argument types match, and removal takes them out again. Recorder, Mutator and Doomed are
 * listeners that write to a shared log, so the order of calls across several objects can be
 * compared as one list. The bus lives in the engine runtime, is created on first use and goes when
 * the runtime does, which gives each test an empty table. Later tests change the table, throw or
 * destroy objects while a broadcast is running.
 */
#include "game/core/Messenger.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/core/GameDefine.h"
#include "game/core/LogCapture.h"

namespace game {
namespace messenger_test {

using Listener = GameDefine::Listener;
using testing::ElementsAre;
using testing::IsEmpty;

// An enum of its own type shows that arguments other than built-in types can be sent.
enum class Kind { A = 0, B = 1 };

// Appends "<label>.<method>(<args>)" to a shared log for every call.
class Recorder {
public:
    // Keeps the address of the log, which must therefore outlive the recorder. Recorders sharing
    // one log show the order of calls between them.
    Recorder(std::vector<std::string>& log, std::string label)
        : log_(&log), label_(std::move(label)) {}

    void Ping() { Write("Ping()"); }
    void Pong() { Write("Pong()"); }
    void Id(int id) { Write("Id(" + std::to_string(id) + ")"); }
    void Flag(bool on) { Write(on ? "Flag(true)" : "Flag(false)"); }
    void Pair(int a, bool b) { Write("Pair(" + std::to_string(a) + "," + (b ? "1" : "0") + ")"); }
    void Skin(int type, int index, bool own) {
        Write("Skin(" + std::to_string(type) + "," + std::to_string(index) + "," +
              (own ? "1" : "0") + ")");
    }
    void Quest(Kind kind, int pro) {
        Write("Quest(" + std::to_string(static_cast<int>(kind)) + "," + std::to_string(pro) + ")");
    }

private:
    void Write(const std::string& call) { log_->push_back(label_ + "." + call); }
    std::vector<std::string>* log_;
    std::string label_;
};

class MessengerTest : public testing::Test {
protected:
    // A new runtime for each test means a new bus. The log is declared before the recorders
    // because they take its address.
    engine::Runtime runtime;
    std::vector<std::string> log;
    Recorder first{log, "first"};
    Recorder second{log, "second"};
};

TEST_F(MessengerTest, BroadcastWithoutListenersOnlyCreatesThePersistentBus) {
    EXPECT_EQ(runtime.FindGameObject("Messenger"), nullptr);
    Messenger::Broadcast(Listener::GameReset);
    engine::GameObject* bus = runtime.FindGameObject("Messenger");
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(bus->scene()->persistent());
    EXPECT_EQ(bus->GetComponent<Messenger>(), Messenger::Instance());
    EXPECT_THAT(Messenger::eventTable(), IsEmpty());
    Messenger::Broadcast(Listener::GameReset);
    // The second broadcast found the existing bus; a new one each time would make the count 2.
    EXPECT_EQ(runtime.objectCount(), 1u);
}

TEST_F(MessengerTest, ListenersRunInRegistrationOrderWithTheirArguments) {
    // The listener's argument types are spelled out here, while Broadcast takes them from the
    // values passed: 7 is an int, so it reaches this one.
    Messenger::AddListener<int>(Listener::WeaponChange, &first, &Recorder::Id);
    Messenger::AddListener<int>(Listener::WeaponChange, &second, &Recorder::Id);
    Messenger::AddListener<int, int, bool>(Listener::SkinSelect, &second, &Recorder::Skin);
    Messenger::AddListener<Kind, int>(Listener::Quest, &first, &Recorder::Quest);
    Messenger::AddListener<bool>(Listener::RewardAdLoaded, &first, &Recorder::Flag);

    Messenger::Broadcast(Listener::WeaponChange, 7);
    Messenger::Broadcast(Listener::SkinSelect, 1, 4, true);
    Messenger::Broadcast(Listener::Quest, Kind::B, 1);
    Messenger::Broadcast(Listener::RewardAdLoaded, false);

    EXPECT_THAT(log, ElementsAre("first.Id(7)", "second.Id(7)", "second.Skin(1,4,1)",
                                 "first.Quest(1,1)", "first.Flag(false)"));
}

TEST_F(MessengerTest, TwiceAddedListenerRunsTwiceAndOneRemovalLeavesOne) {
    Messenger::AddListener(Listener::GameReset, &first, &Recorder::Ping);
    Messenger::AddListener(Listener::GameReset, &first, &Recorder::Ping);
    Messenger::Broadcast(Listener::GameReset);
    EXPECT_THAT(log, ElementsAre("first.Ping()", "first.Ping()"));

    log.clear();
    // Removal takes out one entry per call, so a listener added twice has to be removed twice.
    Messenger::RemoveListener(Listener::GameReset, &first, &Recorder::Ping);
    Messenger::Broadcast(Listener::GameReset);
    EXPECT_THAT(log, ElementsAre("first.Ping()"));
}

TEST_F(MessengerTest, RemovalTakesTheLastEqualListenerOnly) {
    Messenger::AddListener(Listener::GameReset, &first, &Recorder::Ping);
    Messenger::AddListener(Listener::GameReset, &second, &Recorder::Ping);
    Messenger::AddListener(Listener::GameReset, &first, &Recorder::Pong);
    Messenger::AddListener(Listener::GameReset, &first, &Recorder::Ping);

    // Same method on another object, and another method on the same object, are other listeners.
    Messenger::RemoveListener(Listener::GameReset,
                              CallBackDelegate::Callback(&first, &Recorder::Ping));
    Messenger::Broadcast(Listener::GameReset);
    // Had the first equal entry gone instead of the last, the order would be second.Ping,
    // first.Pong, first.Ping.
    EXPECT_THAT(log, ElementsAre("first.Ping()", "second.Ping()", "first.Pong()"));

    log.clear();
    // Both the object and the method occur in the list, but not together, so nothing is taken out.
    Messenger::RemoveListener(Listener::GameReset, &second, &Recorder::Pong);  // never added
    Messenger::RemoveListener(Listener::GameReset, &first, &Recorder::Ping);
    Messenger::Broadcast(Listener::GameReset);
    EXPECT_THAT(log, ElementsAre("second.Ping()", "first.Pong()"));
}

TEST_F(MessengerTest, EmptiedNameLeavesTheTableAndAcceptsAnotherType) {
    Messenger::AddListener(Listener::LevelUp, &first, &Recorder::Ping);
    ASSERT_TRUE(Messenger::eventTable().contains(Listener::LevelUp));
    Messenger::RemoveListener(Listener::LevelUp, &first, &Recorder::Ping);
    // The argument types belong to the entry, not to the name: once the last listener is gone, the
    // name can be reused with an int.
    EXPECT_FALSE(Messenger::eventTable().contains(Listener::LevelUp));

    Messenger::AddListener<int>(Listener::LevelUp, &second, &Recorder::Id);
    Messenger::Broadcast(Listener::LevelUp, 3);
    // The old form without arguments finds no match any more, so the log holds just the int call.
    Messenger::Broadcast(Listener::LevelUp);
    EXPECT_THAT(log, ElementsAre("second.Id(3)"));
}

TEST_F(MessengerTest, BroadcastWithOtherArgumentTypesReachesNobody) {
    Messenger::AddListener<int, int, bool>(Listener::SkinSelect, &first, &Recorder::Skin);
    Messenger::AddListener<int>(Listener::WeaponChange, &first, &Recorder::Id);
    Messenger::AddListener(Listener::GameBack, &first, &Recorder::Ping);
    // Starts after the listeners are added, so it sees what the broadcasts log and nothing else.
    const test::LogCapture capture;

    Messenger::Broadcast(Listener::SkinSelect, 1, 2);     // fewer arguments
    Messenger::Broadcast(Listener::SkinSelect, 1, 2, 3);  // int where bool is expected
    // Types must match exactly. None of the usual C++ conversions apply, so a bool or float does
    // not reach an int listener, and the sender gets no error or log line to notice it by.
    Messenger::Broadcast(Listener::WeaponChange, true);   // bool for int
    Messenger::Broadcast(Listener::WeaponChange, 2.5f);   // float for int
    Messenger::Broadcast(Listener::WeaponChange);         // none for one
    Messenger::Broadcast(Listener::GameBack, 1);          // one for none
    Messenger::Broadcast(Listener::PlayerHpUpdate);       // nobody registered

    EXPECT_THAT(log, IsEmpty());
    EXPECT_THAT(capture.lines(), IsEmpty());
}

// Unlike a broadcast with other types, adding or removing with other types is reported. The first
// listener fixes the type for the name; the four calls below differ from it and log one error
// each.
TEST_F(MessengerTest, ListenerOfAnotherTypeIsRefusedWithAnErrorAndChangesNothing) {
    Messenger::AddListener<int>(Listener::WeaponChange, &first, &Recorder::Id);
    const test::LogCapture capture;

    Messenger::AddListener(Listener::WeaponChange, &second, &Recorder::Ping);
    Messenger::AddListener<bool>(Listener::WeaponChange, &second, &Recorder::Flag);
    Messenger::RemoveListener<bool>(Listener::WeaponChange, &first, &Recorder::Flag);
    Messenger::RemoveListener(Listener::WeaponChange, &first, &Recorder::Ping);

    const std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        EXPECT_THAT(line, testing::StartsWith("error: Messenger: cannot "));
        EXPECT_THAT(line, testing::HasSubstr("'WeaponChange'"));
    }
    // The key is turned into a std::string because at() looks up by the table's own key type.
    EXPECT_EQ(Messenger::eventTable().at(std::string(Listener::WeaponChange)).size(), 1u);
    Messenger::Broadcast(Listener::WeaponChange, 5);
    EXPECT_THAT(log, ElementsAre("first.Id(5)"));
}

TEST_F(MessengerTest, RemovingFromAnUnknownNameDoesNothing) {
    const test::LogCapture capture;
    // Tried once with an empty table and once below with another name in it. Neither call may
    // leave an entry behind, hence a size of 1.
    Messenger::RemoveListener(Listener::CampLvUp, &first, &Recorder::Ping);
    Messenger::AddListener(Listener::GameReset, &first, &Recorder::Ping);
    Messenger::RemoveListener(Listener::CampLvUp, &first, &Recorder::Ping);
    EXPECT_EQ(Messenger::eventTable().size(), 1u);
    EXPECT_THAT(capture.lines(), IsEmpty());
}

struct Base {
    virtual ~Base() = default;
    virtual void Hit(int damage) { calls.push_back("Base.Hit(" + std::to_string(damage) + ")"); }
    std::vector<std::string> calls;
};
struct Padding {
    virtual ~Padding() = default;
    int pad = 0;
};
// Base is not the first base, so a Derived* and its Base* differ in address.
struct Derived : Padding, Base {
    // Writes to the list inherited from Base, so the test can tell which override ran.
    void Hit(int damage) override {
        calls.push_back("Derived.Hit(" + std::to_string(damage) + ")");
    }
};

// The object is passed as a Derived* with a method of Base, so the pointer is adjusted on the way
// in. Removal has to arrive at the same adjusted address, or the entry would stay in the table.
TEST_F(MessengerTest, BaseMethodOnDerivedObjectDispatchesVirtuallyAndIsRemovable) {
    Derived derived;
    Messenger::AddListener<int>(Listener::BossHit, &derived, &Base::Hit);
    Messenger::Broadcast(Listener::BossHit, 12);
    EXPECT_THAT(derived.calls, ElementsAre("Derived.Hit(12)"));

    Messenger::RemoveListener<int>(Listener::BossHit, &derived, &Base::Hit);
    EXPECT_FALSE(Messenger::eventTable().contains(Listener::BossHit));
}

// Listeners that change the table while a broadcast runs.
class Mutator {
public:
    // Holds another recorder whose listeners it adds or removes from inside its own callbacks.
    Mutator(std::vector<std::string>& log, Recorder& other) : log_(&log), other_(&other) {}

    void AddOther() {
        log_->push_back("mutator.AddOther()");
        // Adds Pong, while RemoveOther takes out Ping, so the log shows which of the two
        // registrations a call came from.
        Messenger::AddListener(Listener::GameReset, other_, &Recorder::Pong);
    }
    void RemoveOther() {
        log_->push_back("mutator.RemoveOther()");
        Messenger::RemoveListener(Listener::GameReset, other_, &Recorder::Ping);
    }
    void RemoveSelf() {
        log_->push_back("mutator.RemoveSelf()");
        // Takes out the very entry that is being called at that moment.
        Messenger::RemoveListener(Listener::GameReset, this, &Mutator::RemoveSelf);
    }
    void ClearAll() {
        log_->push_back("mutator.ClearAll()");
        Messenger::ClearAllDelegate();
    }
    void Throw() { throw std::runtime_error("listener failed"); }

private:
    std::vector<std::string>* log_;
    Recorder* other_;
};

TEST_F(MessengerTest, ListenerAddedDuringBroadcastWaitsForTheNextOne) {
    Mutator mutator(log, second);
    Messenger::AddListener(Listener::GameReset, &mutator, &Mutator::AddOther);
    Messenger::Broadcast(Listener::GameReset);
    EXPECT_THAT(log, ElementsAre("mutator.AddOther()"));

    log.clear();
    // Left in place, the mutator would add a second Pong during the next broadcast.
    Messenger::RemoveListener(Listener::GameReset, &mutator, &Mutator::AddOther);
    Messenger::Broadcast(Listener::GameReset);
    EXPECT_THAT(log, ElementsAre("second.Pong()"));
}

// The second recorder's Ping is removed by the second listener and the whole table is cleared by
// the third, yet Ping still runs as the fourth. Changes made on the way affect the next broadcast.
TEST_F(MessengerTest, BroadcastCallsTheListItStartedWith) {
    Mutator mutator(log, second);
    Messenger::AddListener(Listener::GameReset, &mutator, &Mutator::RemoveSelf);
    Messenger::AddListener(Listener::GameReset, &mutator, &Mutator::RemoveOther);
    Messenger::AddListener(Listener::GameReset, &mutator, &Mutator::ClearAll);
    Messenger::AddListener(Listener::GameReset, &second, &Recorder::Ping);

    Messenger::Broadcast(Listener::GameReset);
    EXPECT_THAT(log, ElementsAre("mutator.RemoveSelf()", "mutator.RemoveOther()",
                                 "mutator.ClearAll()", "second.Ping()"));
    EXPECT_THAT(Messenger::eventTable(), IsEmpty());
}

TEST_F(MessengerTest, ListenerErrorPropagatesAndSkipsTheRest) {
    Mutator mutator(log, second);
    Messenger::AddListener(Listener::GameReset, &first, &Recorder::Ping);
    Messenger::AddListener(Listener::GameReset, &mutator, &Mutator::Throw);
    Messenger::AddListener(Listener::GameReset, &second, &Recorder::Ping);

    EXPECT_THROW(Messenger::Broadcast(Listener::GameReset), std::runtime_error);
    EXPECT_THAT(log, ElementsAre("first.Ping()"));
    // The exception leaves the table as it was: all three entries stay, including the one that
    // threw.
    EXPECT_EQ(Messenger::eventTable().at(std::string(Listener::GameReset)).size(), 3u);
}

// A component listener that destroys another during the same broadcast.
class Doomed : public engine::Component {
public:
    // Registers itself when it wakes and leaves the table when destroyed, so its entry lasts as
    // long as the component.
    explicit Doomed(std::vector<std::string>* log) : log_(log) {}
    void Awake() override { Messenger::AddListener(Listener::GameReset, this, &Doomed::Reset); }
    void OnDestroy() override {
        Messenger::RemoveListener(Listener::GameReset, this, &Doomed::Reset);
    }
    void Reset() {
        log_->push_back(gameObject().name() + ".Reset()");
        // Stays null for the victim itself, which just records its call.
        if (victim) {
            // Destruction takes effect at once, inside the running broadcast, so OnDestroy has
            // already run when the victim's turn comes.
            runtime().DestroyImmediate(victim);
        }
    }
    engine::GameObject* victim = nullptr;

private:
    std::vector<std::string>* log_;
};

// An exception to the rule that a broadcast finishes the list it started with: a plain listener
// removed on the way is still called, but a destroyed component is skipped, since its object no
// longer exists.
TEST_F(MessengerTest, ComponentDestroyedDuringBroadcastIsNotCalled) {
    engine::GameObject& killer = runtime.CreateGameObject("killer");
    engine::GameObject& victim = runtime.CreateGameObject("victim");
    // The killer is added first and so registers first, which puts its call ahead of the victim's.
    // The victim pointer can be set after waking because it is read in Reset.
    killer.AddComponent<Doomed>(&log)->victim = &victim;
    victim.AddComponent<Doomed>(&log);

    Messenger::Broadcast(Listener::GameReset);
    EXPECT_THAT(log, ElementsAre("killer.Reset()"));
    EXPECT_EQ(Messenger::eventTable().at(std::string(Listener::GameReset)).size(), 1u);
}

// The recorder outlives the first runtime, so a listener carried over to the second bus would show
// up in the log.
TEST(MessengerLifetimeTest, BusDiesWithItsRuntimeAndTheNextStartsEmpty) {
    std::vector<std::string> log;
    Recorder recorder(log, "r");
    {
        engine::Runtime runtime;
        Messenger::AddListener(Listener::GameReset, &recorder, &Recorder::Ping);
    }
    EXPECT_EQ(Messenger::Instance(), nullptr);  // no runtime: refused, logged
    // The next bus belongs to this runtime and knows nothing of the registration made under the
    // first.
    engine::Runtime runtime;
    EXPECT_THAT(Messenger::eventTable(), IsEmpty());
    Messenger::Broadcast(Listener::GameReset);
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace messenger_test
}  // namespace game
