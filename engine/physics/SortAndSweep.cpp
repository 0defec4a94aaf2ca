#include "engine/physics/SortAndSweep.h"

#include <algorithm>

namespace engine {

void SortAndSweep::Erase(std::uint32_t proxy) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [proxy](const Entry& entry) { return entry.proxy == proxy; });
    if (found != entries_.end()) {
        entries_.erase(found);
    }
}

void SortAndSweep::Update(std::span<const Aabb> boxes, std::span<const std::uint32_t> filters) {
    for (Entry& entry : entries_) {
        entry.box = boxes[entry.proxy];
        entry.filter = filters[entry.proxy];
    }
    SortByMinZ();
}

void SortAndSweep::SortByMinZ() {
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (entries_[i - 1].box.min.z <= entries_[i].box.min.z) {
            continue;  // in place already, as nearly every entry is from one step to the next
        }
        const Entry moving = entries_[i];
        std::size_t j = i;
        while (j > 0 && entries_[j - 1].box.min.z > moving.box.min.z) {
            entries_[j] = entries_[j - 1];
            --j;
        }
        entries_[j] = moving;
    }
}

}  // namespace engine
