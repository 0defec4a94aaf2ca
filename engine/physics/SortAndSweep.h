#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Aabb.h"

namespace engine {

// Broadphase: boxes kept sorted by their lowest Z (the road's axis). Things move a little each
// step, so the order of the previous step is nearly right and an insertion sort restores it in
// close to linear time. Each entry carries an opaque filter word so that pairs the caller would
// reject are dropped before their boxes are compared.
class SortAndSweep {
public:
    struct Entry {
        Aabb box;
        std::uint32_t proxy = 0;
        std::uint32_t filter = 0;
    };

    void Insert(std::uint32_t proxy) { entries_.push_back({Aabb{}, proxy, 0}); }
    void Erase(std::uint32_t proxy);
    std::size_t size() const { return entries_.size(); }

    // Copies every entry's box and filter word from the tables indexed by proxy and restores
    // the order.
    void Update(std::span<const Aabb> boxes, std::span<const std::uint32_t> filters);

    // Calls visit(proxyA, proxyB) for every pair with accept(filterA, filterB) and overlapping
    // boxes, in sweep order.
    template <class Accept, class Visit>
    void ForEachOverlap(const Accept& accept, const Visit& visit) const {
        // Read through locals: a visit that writes memory would otherwise make every step of
        // the inner loop load the list and the outer entry again.
        const Entry* const entries = entries_.data();
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry a = entries[i];
            for (std::size_t j = i + 1; j < count && entries[j].box.min.z <= a.box.max.z; ++j) {
                const Entry& b = entries[j];
                if (accept(a.filter, b.filter) && a.box.min.x <= b.box.max.x &&
                    b.box.min.x <= a.box.max.x && a.box.min.y <= b.box.max.y &&
                    b.box.min.y <= a.box.max.y) {
                    visit(a.proxy, b.proxy);
                }
            }
        }
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
