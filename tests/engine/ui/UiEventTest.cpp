/*
 * Checks the listener list behind widget callbacks: call order, removal by id or by owner and
 * method, and lifetime. The later tests change or destroy things while the event still refers to
 * them, or even while it is calling its listeners, since a UI callback may well close the panel it
 * belongs to.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/UiEvent.h"

namespace engine {
namespace ui_event_test {

// A component that owns a listener method and records each value it receives.
class Panel : public Component {
public:
    void Handle(int value) { seen.push_back(value); }
    std::vector<int> seen;
};

TEST(UiEventTest, RunsListenersInOrderAndRemovesById) {
    UiEvent<int> event;
    std::string log;
    event.AddListener([&](int v) { log += "a" + std::to_string(v); });
    const auto b = event.AddListener([&](int v) { log += "b" + std::to_string(v); });
    event.Invoke(1);
    event.RemoveListener(b);
    event.Invoke(2);
    EXPECT_EQ(log, "a1b1a2");
    EXPECT_EQ(event.listenerCount(), 1u);
    event.RemoveAllListeners();
    event.Invoke(3);
    EXPECT_EQ(log, "a1b1a2");
}

TEST(UiEventTest, MemberListenersAreRemovedByOwnerAndMethod) {
    Runtime runtime;
    Panel& first = *runtime.CreateGameObject("first").AddComponent<Panel>();
    Panel& second = *runtime.CreateGameObject("second").AddComponent<Panel>();
    UiEvent<int> event;
    event.AddListener(first, &Panel::Handle);
    event.AddListener(second, &Panel::Handle);
    // Both the owner and the method must match, so the same method on `second` stays registered.
    event.RemoveListener(first, &Panel::Handle);
    event.Invoke(7);
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(second.seen, std::vector<int>{7});
}

TEST(UiEventTest, ListenersOfDestroyedOwnersAreSkipped) {
    Runtime runtime;
    GameObject& object = runtime.CreateGameObject("panel");
    Panel& panel = *object.AddComponent<Panel>();
    UiEvent<int> event;
    int lambdaCalls = 0;
    event.AddListener(panel, &Panel::Handle);
    // Passing an owner ties the lambda to that object's life, just like a member listener.
    event.AddListener(object, [&](int) { ++lambdaCalls; });
    event.Invoke(1);
    runtime.DestroyImmediate(&object);
    event.Invoke(2);  // would touch freed objects if called
    EXPECT_EQ(lambdaCalls, 1);
    // Listeners whose owner is gone no longer count either.
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(UiEventTest, ChangesDuringACallTakeEffectAfterIt) {
    UiEvent<> event;
    std::string log;
    // The id is known only once AddListener returns, so the lambda captures this variable by
    // reference and reads it when called.
    UiEvent<>::Id self = 0;
    self = event.AddListener([&] {
        log += "once ";
        event.RemoveListener(self);
        event.AddListener([&] { log += "added "; });
    });
    const auto later = event.AddListener([&] { log += "later "; });
    // By the second call this id is already gone; removing it again does nothing.
    event.AddListener([&] { event.RemoveListener(later); });
    event.Invoke();
    event.Invoke();
    // The first call logs "once " and "later "; the listener added during it waits. The second
    // call finds the first two removed and logs only "added ".
    EXPECT_EQ(log, "once later added ");
}

TEST(UiEventTest, ListenerMayDestroyTheEvent) {
    auto event = std::make_unique<UiEvent<>>();
    int after = 0;
    event->AddListener([&] { event.reset(); });
    event->AddListener([&] { ++after; });
    event->Invoke();
    // The second listener still runs after the first has destroyed the event, so the call must not
    // depend on the event object staying alive.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(event, nullptr);
}

}  // namespace ui_event_test
}  // namespace engine
