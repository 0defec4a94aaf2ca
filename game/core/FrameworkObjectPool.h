#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/InplaceFunction.h"
#include "engine/core/RingQueue.h"

namespace game::Framework {

// A pool of plain objects whose owner supplies the behaviour: how one is made, and what happens
// when it is handed out, taken back or destroyed. `Arg` is passed through to every callback.
// Objects taken back are reused oldest first; a warm pool hands out and takes back without
// allocating.
template <class T, class Arg>
class ObjectPool {
public:
    using ConstructFn = engine::InplaceFunction<T(const Arg&), 32>;
    using ObjectFn = engine::InplaceFunction<void(const T&, const Arg&), 32>;

    explicit ObjectPool(ConstructFn onConstruct, ObjectFn onDestroy = nullptr,
                        ObjectFn onEnabled = nullptr, ObjectFn onDisabled = nullptr)
        : m_OnConstruct(std::move(onConstruct)),
          m_OnDestroy(std::move(onDestroy)),
          m_OnEnabled(std::move(onEnabled)),
          m_OnDisabled(std::move(onDisabled)) {
        if (!m_OnConstruct) {
            spdlog::error("Construct callback is null.");
        }
    }

    // Makes constructStep new objects: all but the last wait in the queue; the last is returned,
    // neither queued nor handed out. Without a construct callback nothing is made.
    T Add(const Arg& o) {
        if (!m_OnConstruct) {
            spdlog::error("Construct callback is null.");
            return T{};
        }
        for (int i = 1; i < constructStep; ++i) {
            m_DisabledPool.push_back(m_OnConstruct(o));
        }
        return m_OnConstruct(o);
    }

    // Makes waiting objects until the pool holds `count` in all, with room to hand every one out
    // and take it back without allocating.
    void Prefill(std::size_t count, const Arg& o) {
        if (!m_OnConstruct) {
            spdlog::error("Construct callback is null.");
            return;
        }
        m_EnabledList.reserve(count);
        while (m_EnabledList.size() + m_DisabledPool.size() < count) {
            m_DisabledPool.push_back(m_OnConstruct(o));
        }
    }

    T Get(const Arg& o) {
        if (m_DisabledPool.empty() && !m_OnConstruct) {
            return Add(o);  // logs; nothing to hand out
        }
        T object{};
        if (!m_DisabledPool.empty()) {
            object = std::move(m_DisabledPool.front());
            m_DisabledPool.pop_front();
        } else {
            object = Add(o);
        }
        m_EnabledList.push_back(object);
        if (m_OnEnabled) {
            m_OnEnabled(object, o);
        }
        return object;
    }

    // The handed-out objects, as they are now.
    std::vector<T> GetAll() const { return m_EnabledList; }

    // Takes back a handed-out object; anything else is ignored.
    void Remove(const T& obj, const Arg& o) {
        const auto found = std::find(m_EnabledList.begin(), m_EnabledList.end(), obj);
        if (found == m_EnabledList.end()) {
            return;
        }
        T object = std::move(*found);
        m_EnabledList.erase(found);
        m_DisabledPool.push_back(object);
        if (m_OnDisabled) {
            m_OnDisabled(object, o);
        }
    }

    // With destroy: every object, handed out and waiting, goes to the destroy callback and the
    // pool is emptied. Without: every handed-out object is taken back.
    void Clear(bool destroy, const Arg& o) {
        std::vector<T> listed;
        listed.swap(m_EnabledList);
        if (destroy) {
            engine::RingQueue<T> queued;
            queued.swap(m_DisabledPool);
            if (m_OnDestroy) {
                for (const T& object : listed) {
                    m_OnDestroy(object, o);
                }
                for (std::size_t i = 0; i < queued.size(); ++i) {
                    m_OnDestroy(queued[i], o);
                }
            }
            return;
        }
        for (const T& object : listed) {
            m_DisabledPool.push_back(object);
            if (m_OnDisabled) {
                m_OnDisabled(object, o);
            }
        }
    }

    std::size_t enabledCount() const { return m_EnabledList.size(); }
    std::size_t disabledCount() const { return m_DisabledPool.size(); }

    int constructStep = 1;

private:
    ConstructFn m_OnConstruct;
    ObjectFn m_OnDestroy;
    ObjectFn m_OnEnabled;
    ObjectFn m_OnDisabled;
    std::vector<T> m_EnabledList;
    engine::RingQueue<T> m_DisabledPool;
};

}  // namespace game::Framework
