#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// A widget's listener list (a button's onClick, a slider's onValueChanged). Listeners run in the
// order they were added. During a call, listeners added wait for the next call and removed ones
// are skipped; a listener may destroy the widget itself. A listener bound to an object (a
// component or game object) is skipped once that object is destroyed.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint32_t;

    UiEvent() : state_(std::make_shared<State>()) {}
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    Id AddListener(Listener listener) { return Add(std::move(listener), nullptr, {}); }
    Id AddListener(Object& owner, Listener listener) {
        return Add(std::move(listener), &owner, {});
    }
    // owner.method(args...); removable by the same pair, as with the event bus.
    template <class T>
    Id AddListener(T& owner, void (T::*method)(Args...)) {
        Object* lifetime = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            lifetime = &owner;
        }
        return Add([&owner, method](Args... args) { (owner.*method)(args...); }, lifetime,
                   KeyOf(owner, method));
    }

    void RemoveListener(Id id) {
        Remove([id](const Entry& entry) { return entry.id == id; });
    }
    template <class T>
    void RemoveListener(T& owner, void (T::*method)(Args...)) {
        const MethodKey key = KeyOf(owner, method);
        Remove([&key](const Entry& entry) { return entry.key == key; });
    }
    void RemoveAllListeners() {
        Remove([](const Entry&) { return true; });
    }

    // Listeners that will run on the next call.
    std::size_t listenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : state_->entries) {
            count += entry->Runs() ? 1 : 0;
        }
        return count;
    }

    void Invoke(Args... args) {
        const std::shared_ptr<State> state = state_;  // outlives this event if a listener kills it
        ++state->invoking;
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& entry = *state->entries[i];
            if (entry.Runs()) {
                entry.call(args...);
            }
        }
        if (--state->invoking == 0) {
            state->Compact();
        }
    }

private:
    struct MethodKey {
        const void* owner = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        friend bool operator==(const MethodKey&, const MethodKey&) = default;
    };

    struct Entry {
        Id id = 0;
        Listener call;
        bool bound = false;
        Ref<Object> owner;
        MethodKey key;
        bool removed = false;

        bool Runs() const { return !removed && (!bound || owner); }
    };

    struct State {
        std::vector<std::unique_ptr<Entry>> entries;
        int invoking = 0;
        Id nextId = 1;

        void Compact() {
            std::erase_if(entries, [](const auto& entry) { return !entry->Runs(); });
        }
    };

    template <class T>
    static MethodKey KeyOf(T& owner, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(MethodKey::method));
        MethodKey key;
        key.owner = &owner;
        std::memcpy(key.method.data(), &method, sizeof(method));
        return key;
    }

    Id Add(Listener listener, Object* owner, MethodKey key) {
        auto entry = std::make_unique<Entry>();
        entry->id = state_->nextId++;
        entry->call = std::move(listener);
        entry->bound = owner != nullptr;
        entry->owner = owner;
        entry->key = key;
        const Id id = entry->id;
        state_->entries.push_back(std::move(entry));
        return id;
    }

    template <class Match>
    void Remove(Match&& match) {
        for (auto& entry : state_->entries) {
            if (match(*entry)) {
                entry->removed = true;
            }
        }
        if (state_->invoking == 0) {
            state_->Compact();
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
