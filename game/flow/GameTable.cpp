#include "game/flow/GameTable.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/data/GameData.h"

namespace game {

namespace {

// The endless road's row, never played as a campaign level.
constexpr int kEndlessLevel = 999;
// How many of the last campaign rows levels past the table repeat (an even number keeps parity).
constexpr int kRepeatedRows = 10;

}  // namespace

const Tables& GameTable::tables() {
    if (!tables_) {
        static const Tables empty;
        static bool logged = false;
        if (!logged) {
            spdlog::error("the configuration tables were not loaded; using empty tables");
            logged = true;
        }
        return empty;
    }
    return *tables_;
}

int GameTable::PlayedLevel(int level) {
    const ExcelData::Level& levels = tables().lv_tableObj;
    if (levels.GetTrackLevel(level)) {
        return level;
    }
    // The last campaign row: the highest id below the endless row's.
    int last = 0;
    for (const ExcelData::TrackLevel& row : levels.TrackLevelItems()) {
        if (row.Id() < kEndlessLevel && row.Id() > last) {
            last = row.Id();
        }
    }
    if (last <= 0 || level <= last) {
        return last;
    }
    const int span = std::min(kRepeatedRows, last - last % 2);
    if (span <= 0) {
        return last;
    }
    const int firstRepeated = last - span + 1;
    return firstRepeated + (level - firstRepeated) % span;
}

const ExcelData::TrackLevel* GameTable::LevelRow(int level) {
    return tables().lv_tableObj.GetTrackLevel(PlayedLevel(level));
}

void GameTable::StartGame() {
    curLevelData = LevelRow(GameData::Level);
    if (!curLevelData) {
        spdlog::error("no level row for level {}", GameData::Level);
    }
}

}  // namespace game
