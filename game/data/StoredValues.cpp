/*
 * Reads stored ints and holds them to the range in the key table, leaving the stored value itself
 * unchanged.
 */
#include "game/data/StoredValues.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/StoredKeys.h"

namespace game {

int ReadStoredInt(std::string_view key) {
    const StoredKey* entry = FindStoredKeyOrPrefix(key);
    // A key without an entry falls back to 0.
    return ReadStoredInt(key, entry != nullptr ? entry->intDefault : 0);
}

int ReadStoredInt(std::string_view key, int def) {
    const int stored = engine::PlayerPrefs::GetInt(key, def);
    const StoredKey* entry = FindStoredKeyOrPrefix(key);
    if (entry == nullptr || entry->kind != StoredKey::Kind::kInt) {
        return stored;
    }
    // A stored "TutorialPro" of 12 returns 8, and is logged again at each read until something
    // rewrites it.
    const int value = std::clamp(stored, entry->minValue, entry->maxValue);
    if (value != stored) {
        spdlog::error("stored \"{}\" = {} is outside {}..{}; using {}", engine::LogSafe(key),
                      stored, entry->minValue, entry->maxValue, value);
    }
    return value;
}

}  // namespace game
