#include "engine/physics/SortAndSweep.h"

#include <algorithm>
#include <limits>

namespace engine {

void SortAndSweep::Erase(std::uint32_t proxy) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [proxy](const Entry& entry) { return entry.proxy == proxy; });
    if (found != entries_.end()) {
        entries_.erase(found);
    }
}

void SortAndSweep::Update(std::span<const Aabb> boxes, std::span<const std::uint32_t> filters) {
    // An insertion sort that brings each entry up to date as it reaches it: the entries before
    // it are up to date and in order, and those after it are not looked at yet.
    Entry* const entries = entries_.data();
    float lastMinZ = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries[i];
        entry.box = boxes[entry.proxy];
        entry.filter = filters[entry.proxy];
        if (!(entry.box.min.z < lastMinZ)) {
            // In place already, as nearly every entry is from one step to the next.
            lastMinZ = entry.box.min.z;
            continue;
        }
        const Entry moving = entry;
        std::size_t j = i;
        while (j > 0 && entries[j - 1].box.min.z > moving.box.min.z) {
            entries[j] = entries[j - 1];
            --j;
        }
        entries[j] = moving;
        lastMinZ = entries[i].box.min.z;
    }
}

}  // namespace engine
