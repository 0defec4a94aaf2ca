#pragma once

#include <cstddef>
#include <string_view>

namespace game::tables {

// Entry `index` of a "|"-separated list ("a|b|c"); empty when there is no such entry.
constexpr std::string_view ListEntry(std::string_view list, int index) {
    if (index < 0) {
        return {};
    }
    for (int i = 0; i < index; ++i) {
        const std::size_t bar = list.find('|');
        if (bar == std::string_view::npos) {
            return {};
        }
        list.remove_prefix(bar + 1);
    }
    return list.substr(0, list.find('|'));
}

// How many entries a "|"-separated list holds (an empty text holds one empty entry).
constexpr int ListEntryCount(std::string_view list) {
    int count = 1;
    for (const char c : list) {
        count += c == '|' ? 1 : 0;
    }
    return count;
}

}  // namespace game::tables
