#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/CallBackDelegate.h"

namespace game {

// The global publish/subscribe bus: events by name, listeners of zero to three typed arguments
// called synchronously in registration order. All operations are static and act on the one
// instance, a "Messenger" object that survives scene loads.
//
// Every listener stored under a name has the same argument types, fixed by the first one added.
// Adding or removing a listener of other types is refused with a logged error. A broadcast whose
// argument types differ from the listeners' reaches nobody. A broadcast calls the listeners it
// found when it began, so listeners may add and remove listeners meanwhile; a listener whose
// object has been destroyed in the meantime is skipped.
class Messenger final : public engine::Component {
public:
    using Listeners = std::vector<CallBackDelegate::BoundMethod>;
    struct Entry {
        const std::type_info* type = nullptr;  // of the Delegate; null while empty
        // Never changed in place: a broadcast keeps the list it started with alive and intact.
        std::shared_ptr<const Listeners> listeners;

        std::size_t size() const { return listeners ? listeners->size() : 0; }
    };
    using EventTable = std::map<std::string, Entry, std::less<>>;

    // Null only when no engine runtime exists.
    static Messenger* Instance();
    static const EventTable& eventTable();
    static void ClearAllDelegate();

    template <class... Args>
    static void AddListener(std::string_view eventType,
                            const CallBackDelegate::Delegate<Args...>& handler) {
        static_assert(sizeof...(Args) <= 3);
        if (Messenger* const messenger = Instance()) {
            messenger->Add(eventType, typeid(handler), handler.bound());
        }
    }
    template <class... Args, class C>
    static void AddListener(std::string_view eventType, std::type_identity_t<C>* target,
                            void (C::*method)(Args...)) {
        AddListener(eventType, CallBackDelegate::Delegate<Args...>(target, method));
    }

    // Does nothing when the bus does not exist yet: there is nothing to remove.
    template <class... Args>
    static void RemoveListener(std::string_view eventType,
                               const CallBackDelegate::Delegate<Args...>& handler) {
        if (Messenger* const messenger = ExistingInstance()) {
            messenger->Remove(eventType, typeid(handler), handler.bound());
        }
    }
    template <class... Args, class C>
    static void RemoveListener(std::string_view eventType, std::type_identity_t<C>* target,
                               void (C::*method)(Args...)) {
        RemoveListener(eventType, CallBackDelegate::Delegate<Args...>(target, method));
    }

    // An error raised by a listener propagates to the caller; the later listeners are skipped.
    template <class... Args>
    static void Broadcast(std::string_view eventType, Args... args) {
        static_assert(sizeof...(Args) <= 3);
        Messenger* const messenger = Instance();
        if (!messenger) {
            return;
        }
        const std::shared_ptr<const Listeners> listeners =
            messenger->ListenersOf(eventType, typeid(CallBackDelegate::Delegate<Args...>));
        if (!listeners) {
            return;
        }
        const std::tuple<Args...> arguments(std::move(args)...);
        for (const CallBackDelegate::BoundMethod& listener : *listeners) {
            if (listener.targetAlive()) {
                listener.Invoke(&arguments);
            }
        }
    }

private:
    static Messenger* ExistingInstance();

    void Add(std::string_view eventType, const std::type_info& type,
             const CallBackDelegate::BoundMethod& listener);
    void Remove(std::string_view eventType, const std::type_info& type,
                const CallBackDelegate::BoundMethod& listener);
    Entry& OnListenerAdding(std::string_view eventType);
    void OnListenerRemoved(EventTable::iterator entry);
    bool Accepts(std::string_view eventType, const Entry& entry, const std::type_info& type,
                 const char* operation) const;
    std::shared_ptr<const Listeners> ListenersOf(std::string_view eventType,
                                                 const std::type_info& type) const;

    EventTable m_eventTable;
};

}  // namespace game
