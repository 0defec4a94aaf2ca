/*
 * Routes a fragment grant either to the shop's tiles by message or straight into the stored count,
 * so that only one of them writes it.
 */
#include "game/shop/SkinFragGrant.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/io/PlayerPrefs.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/StoredValues.h"
#include "game/ui/UIPanelManager.h"

namespace game {

std::string SkinFragKey(int type, int index) {
    return "SkinFrag_" + std::to_string(type) + "_" + std::to_string(index);
}

void GrantSkinFrag(int type, int index, int num) {
    if (num < 0) {
        spdlog::error("skin fragments: a grant of {} for skin ({}, {}) is refused", num, type,
                      index);
        return;
    }
    if (num == 0) {
        return;
    }
    // A live tile keeps its own copy of the count and stores that copy, so a direct write here
    // would be overwritten by its next grant.
    if (UIPanelManager::UIIsOpened(UIPanelType::ShopPanel)) {
        Messenger::Broadcast(GameDefine::Listener::SkinUnlock, type, index, num);
        return;
    }
    const std::string key = SkinFragKey(type, index);
    const int stored = ReadStoredInt(key);
    // With 2147483640 stored, room is 7, so a grant of 10 adds 7.
    const int room = std::numeric_limits<int>::max() - stored;
    engine::PlayerPrefs::SetInt(key, stored + std::min(num, room));
}

}  // namespace game
