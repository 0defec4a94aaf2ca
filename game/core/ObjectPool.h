#pragma once

#include <cstdint>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/InplaceFunction.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

// Identifies one engine object for its whole life; never reused by a later object.
inline std::uint64_t PoolKey(const engine::Object& object) {
    const engine::HandleTable::Id id = object.handleId();
    return (std::uint64_t{id.slot} << 32) | id.generation;
}

// One pooled engine object and whether it is handed out.
template <class T>
class ObjectPoolContainer {
public:
    explicit ObjectPoolContainer(T* item) : Item(item), key(item ? PoolKey(*item) : 0) {}

    void Consume() { Used = true; }
    void Release() { Used = false; }

    engine::Ref<T> Item;
    std::uint64_t key;
    bool Used = false;
};

// Copies of one kind of engine object, made by factoryFunc and reused. Items are handed out by a
// rotating search that starts just after the one handed out last; the pool only grows. An item
// destroyed by someone else is replaced by a new copy when the search reaches it.
template <class T>
class ObjectPool {
public:
    using Factory = engine::InplaceFunction<T*(), 32>;

    ObjectPool(Factory factoryFunc, int initialSize) : factoryFunc_(std::move(factoryFunc)) {
        list_.reserve(static_cast<std::size_t>(initialSize));
        Warm(initialSize);
    }

    int Count() const { return static_cast<int>(list_.size()); }
    int CountUsedItems() const { return static_cast<int>(lookup_.size()); }
    int lastIndex() const { return lastIndex_; }
    const std::vector<ObjectPoolContainer<T>>& list() const { return list_; }

    // Null only when the factory makes nothing.
    T* GetItem() {
        std::size_t taken = list_.size();
        for (std::size_t tries = 0; tries < list_.size(); ++tries) {
            lastIndex_ = lastIndex_ + 1 < Count() ? lastIndex_ + 1 : 0;
            const ObjectPoolContainer<T>& container = list_[static_cast<std::size_t>(lastIndex_)];
            if (!container.Used || !container.Item) {
                taken = static_cast<std::size_t>(lastIndex_);
                break;
            }
        }
        if (taken == list_.size()) {
            CreateConatiner();
        } else if (!list_[taken].Item) {
            Refill(taken);
        }
        ObjectPoolContainer<T>& container = list_[taken];
        T* const item = container.Item.Get();
        if (!item) {
            return nullptr;
        }
        container.Consume();
        lookup_.insert_or_assign(container.key, taken);
        return item;
    }

    // Returns a handed-out item to the pool; anything else is a logged warning.
    void ReleaseItem(const T& item) {
        const auto found = lookup_.find(PoolKey(item));
        if (found == lookup_.end()) {
            spdlog::warn("This object pool does not contain the item provided: {}", item.name());
            return;
        }
        list_[found->second].Release();
        lookup_.erase(found);
    }

private:
    void Warm(int size) {
        for (int i = 0; i < size; ++i) {
            CreateConatiner();
        }
    }

    void CreateConatiner() { list_.emplace_back(factoryFunc_()); }

    void Refill(std::size_t index) {
        ObjectPoolContainer<T>& stale = list_[index];
        if (stale.Used) {
            lookup_.erase(stale.key);
        }
        stale = ObjectPoolContainer<T>(factoryFunc_());
    }

    std::vector<ObjectPoolContainer<T>> list_;
    // Reuses the nodes of released items, so that a warm pool hands out without allocating.
    std::pmr::unsynchronized_pool_resource lookupNodes_;
    // handed-out item -> its container
    std::pmr::unordered_map<std::uint64_t, std::size_t> lookup_{&lookupNodes_};
    Factory factoryFunc_;
    int lastIndex_ = 0;
};

}  // namespace game
