#include "game/flow/GameTable.h"

#include <spdlog/spdlog.h>

#include "game/data/GameData.h"

namespace game {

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

void GameTable::StartGame() {
    curLevelData = tables().lv_tableObj.GetTrackLevel(GameData::Level);
    if (!curLevelData) {
        spdlog::error("no level row for level {}", GameData::Level);
    }
}

}  // namespace game
