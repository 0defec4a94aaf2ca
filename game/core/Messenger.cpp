/*
 * Keeps the bus's table of listener lists and finds or creates the single instance that owns it.
 * Adding and removing replace an event's list with a changed copy, while a broadcast takes shared
 * ownership of the current list and walks that. Each entry carries one listener type, which
 * additions, removals and lookups are checked against.
 */
#include "game/core/Messenger.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/io/FieldDecoder.h"

namespace game {

namespace {
// Reads as null once the object is destroyed, so the next Instance() call makes a new bus with an
// empty table.
engine::Ref<Messenger> m_Instance;
}  // namespace

Messenger* Messenger::ExistingInstance() {
    return m_Instance.Get();
}

Messenger* Messenger::Instance() {
    if (Messenger* const existing = m_Instance.Get()) {
        return existing;
    }
    engine::Runtime* const runtime = engine::Runtime::TryCurrent();
    if (!runtime) {
        spdlog::error("Messenger: no engine runtime exists; the event is dropped");
        return nullptr;
    }
    engine::GameObject& object = runtime->CreateGameObject("Messenger");
    runtime->DontDestroyOnLoad(object);
    m_Instance = object.AddComponent<Messenger>();
    return m_Instance.Get();
}

const Messenger::EventTable& Messenger::eventTable() {
    // Stands in when there is no runtime, so callers get a valid reference either way.
    static const EventTable kNone;
    const Messenger* const messenger = Instance();
    return messenger ? messenger->m_eventTable : kNone;
}

void Messenger::ClearAllDelegate() {
    // Does not create a bus just to empty it. A broadcast already under way still finishes, since
    // it shares ownership of its list.
    if (Messenger* const messenger = ExistingInstance()) {
        messenger->m_eventTable.clear();
    }
}

bool Messenger::Accepts(std::string_view eventType, const Entry& entry, const std::type_info& type,
                        const char* operation) const {
    // A new entry has no type yet and accepts whichever listener comes first.
    if (!entry.type || *entry.type == type) {
        return true;
    }
    spdlog::error(
        "Messenger: cannot {} a listener of type {} for event '{}': its listeners are "
        "of type {}; ignored",
        operation, engine::ReadableTypeName(type), eventType,
        engine::ReadableTypeName(*entry.type));
    return false;
}

Messenger::Entry& Messenger::OnListenerAdding(std::string_view eventType) {
    auto found = m_eventTable.find(eventType);
    if (found == m_eventTable.end()) {
        found = m_eventTable.emplace(std::string(eventType), Entry{}).first;
    }
    return found->second;
}

// Dropping an empty entry also forgets its type, so the name can next be used with other argument
// types.
void Messenger::OnListenerRemoved(EventTable::iterator entry) {
    if (entry->second.size() == 0) {
        m_eventTable.erase(entry);
    }
}

void Messenger::Add(std::string_view eventType, const std::type_info& type,
                    const CallBackDelegate::BoundMethod& listener) {
    Entry& entry = OnListenerAdding(eventType);
    if (!Accepts(eventType, entry, type, "add")) {
        return;
    }
    auto listeners = entry.listeners ? std::make_shared<Listeners>(*entry.listeners)
                                     : std::make_shared<Listeners>();
    // Duplicates are kept: a listener added twice is called twice and needs two removals.
    listeners->push_back(listener);
    // Storing the address is sound because type_info objects last until the program ends.
    entry.type = &type;
    entry.listeners = std::move(listeners);
}

void Messenger::Remove(std::string_view eventType, const std::type_info& type,
                       const CallBackDelegate::BoundMethod& listener) {
    const auto found = m_eventTable.find(eventType);
    if (found == m_eventTable.end()) {
        return;
    }
    Entry& entry = found->second;
    if (!Accepts(eventType, entry, type, "remove")) {
        return;
    }
    if (entry.listeners) {
        // Searches from the back, so the latest of several equal registrations goes first.
        const auto last = std::find(entry.listeners->rbegin(), entry.listeners->rend(), listener);
        if (last != entry.listeners->rend()) {
            auto listeners = std::make_shared<Listeners>(*entry.listeners);
            // Turns the reverse position into a forward index: in [A, B, A], removing A matches at
            // rbegin, giving 3 - 0 - 1 = 2.
            listeners->erase(listeners->begin() + (entry.listeners->rend() - last - 1));
            entry.listeners = std::move(listeners);
        }
    }
    OnListenerRemoved(found);
}

std::shared_ptr<const Messenger::Listeners> Messenger::ListenersOf(
    std::string_view eventType, const std::type_info& type) const {
    const auto found = m_eventTable.find(eventType);
    if (found == m_eventTable.end() || !found->second.type || *found->second.type != type) {
        return nullptr;
    }
    return found->second.listeners;
}

}  // namespace game
