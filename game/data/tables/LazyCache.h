#pragma once

#include <optional>
#include <utility>

namespace game::tables {

// A value built from its owner on first use. A copy starts empty, so a cache never points into
// the object it was copied or moved from.
template <class T>
class LazyCache {
public:
    LazyCache() = default;
    LazyCache(const LazyCache&) noexcept {}
    LazyCache& operator=(const LazyCache&) noexcept {
        value_.reset();
        return *this;
    }

    template <class Build>
    const T& Get(Build&& build) const {
        if (!value_) {
            value_.emplace(std::forward<Build>(build)());
        }
        return *value_;
    }

private:
    mutable std::optional<T> value_;
};

}  // namespace game::tables
