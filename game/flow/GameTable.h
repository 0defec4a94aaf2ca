#pragma once

#include "game/core/Singleton.h"
#include "game/data/Tables.h"

namespace game {

// The single holder of the configuration tables and of the level row of the run in progress.
// The tables are loaded and checked once at start-up and handed over with UseTables.
class GameTable : public Singleton<GameTable> {
public:
    static void UseTables(const Tables* tables) { tables_ = tables; }
    static bool HasTables() { return tables_ != nullptr; }
    // The loaded tables; an empty set (logged once) when none were handed over.
    static const Tables& tables();

    // curLevelData <- the level row for the progress record's Level (null when there is none).
    void StartGame();

    const ExcelData::TrackLevel* curLevelData = nullptr;

private:
    inline static const Tables* tables_ = nullptr;
};

}  // namespace game
