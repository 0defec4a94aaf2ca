#pragma once

#include "game/core/Singleton.h"
#include "game/data/Tables.h"

namespace game {

// The single holder of the configuration tables and of the level row of the run in progress.
// The tables are loaded and checked once at start-up and handed over with UseTables.
class GameTable final : public Singleton<GameTable> {
public:
    static void UseTables(const Tables* tables) { tables_ = tables; }
    static bool HasTables() { return tables_ != nullptr; }
    // The loaded tables; an empty set (logged once) when none were handed over.
    static const Tables& tables();

    // The level whose table row (and, when the level has no layout of its own, layout) a level
    // plays: the level itself while the table has its row; past the last row below the endless
    // one, the last ten rows come round again, even levels on even rows, so that the level
    // number keeps rising with its boss or finale. 0 when the table has no rows.
    static int PlayedLevel(int level);
    // The level row PlayedLevel(level) names, or null.
    static const ExcelData::TrackLevel* LevelRow(int level);

    // curLevelData <- the level row for the progress record's Level (null when there is none).
    void StartGame();

    const ExcelData::TrackLevel* curLevelData = nullptr;

private:
    inline static const Tables* tables_ = nullptr;
};

}  // namespace game
