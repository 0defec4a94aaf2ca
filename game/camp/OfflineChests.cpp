/*
 * Holds the odds and storage rules of the hourly chests, apart from any screen. HourChests and
 * OpenChest depend only on their arguments, with the random draw made by the caller. Load returns
 * the stored dictionary unchecked, so Sanitize should run on it before its entries are relied on.
 */
#include "game/camp/OfflineChests.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/io/SaveFile.h"

namespace game::offline_chests {

Counts HourChests(int hour, int r) {
    if (hour >= 1 && hour <= 3) {
        // Draws 0..69 give one copper chest (70%) and 70..99 give two (30%).
        return {r <= 69 ? 1 : 2, 0, 0};
    }
    if (hour == 4) {
        return {1, 0, 0};
    }
    if (hour >= 5 && hour <= 7) {
        if (r <= 29) {
            return {1, 0, 0};
        }
        // Draws 30..79 give one silver chest (50%) and 80..99 give two (20%).
        return {0, r <= 79 ? 1 : 2, 0};
    }
    if (hour == 8) {
        return {0, 1, 0};
    }
    if (hour >= 9 && hour <= 11) {
        if (r <= 9) {
            return {1, 0, 0};
        }
        if (r <= 39) {
            return {0, 1, 0};
        }
        if (r <= 69) {
            return {0, 0, 1};
        }
        // Draws 70..99: a copper and a silver chest together (30%).
        return {1, 1, 0};
    }
    if (hour == 12) {
        return {0, 0, 1};
    }
    return {0, 0, 0};
}

FragPool OpenChest(int kind, int r) {
    switch (kind) {
        case 0:
            return r < 80 ? FragPool::Common : FragPool::Middle;
        case 1:
            // Silver: 0..44 common (45%), 45..84 middle (40%), 85..99 top (15%).
            return r < 45 ? FragPool::Common : r <= 84 ? FragPool::Middle : FragPool::Top;
        // Gold, and also any kind outside 0..2: 20% common, 30% middle, 50% top.
        default:
            return r < 20 ? FragPool::Common : r < 50 ? FragPool::Middle : FragPool::Top;
    }
}

namespace {

bool ValidEntry(int hour, const std::vector<int>& counts) {
    if (hour < 1 || hour > kHours || counts.size() != kKinds) {
        return false;
    }
    for (const int count : counts) {
        if (count < 0 || count > kMostPerHour) {
            return false;
        }
    }
    return true;
}

}  // namespace

HourChestDic Sanitize(const HourChestDic& stored, bool& changed) {
    changed = false;
    HourChestDic dic;
    for (const auto& [hour, counts] : stored) {
        if (ValidEntry(hour, counts)) {
            dic.emplace(hour, counts);
        } else {
            spdlog::error(
                "offline chests: entry {} of {} ({} counts) is not an hour 1-{} with "
                "{} counts of 0-{}; dropped",
                hour, kSaveKey, counts.size(), kHours, kKinds, kMostPerHour);
            changed = true;
        }
    }
    for (int hour = 1; hour <= kHours; ++hour) {
        // emplace leaves an existing hour as it is, so only missing hours receive zeros and set
        // the flag.
        if (dic.emplace(hour, std::vector<int>(kKinds, 0)).second) {
            changed = true;
        }
    }
    return dic;
}

Counts Totals(const HourChestDic& dic) {
    Counts totals{0, 0, 0};
    for (const auto& [hour, counts] : dic) {
        // Bounded by both sizes, so a short list from an unchecked dictionary is not read past its
        // end.
        for (std::size_t kind = 0; kind < totals.size() && kind < counts.size(); ++kind) {
            totals[kind] += counts[kind];
        }
    }
    return totals;
}

HourChestDic Load() {
    return engine::Runtime::Current().saveFile().Load<HourChestDic>(kSaveKey, {});
}

void Save(const HourChestDic& dic) {
    if (!engine::Runtime::Current().saveFile().Save(kSaveKey, dic)) {
        spdlog::error("offline chests: {} could not be written; it is kept and tried again",
                      kSaveKey);
    }
}

}  // namespace game::offline_chests
