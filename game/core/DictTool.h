#pragma once

namespace game {

struct DictTool {
    // The value under `key`, or the value type's default (null, 0) when the key is absent.
    template <class Map, class Key>
    static typename Map::mapped_type GetValue(const Map& dict, const Key& key) {
        const auto found = dict.find(key);
        return found != dict.end() ? found->second : typename Map::mapped_type{};
    }
};

}  // namespace game
