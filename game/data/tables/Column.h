#pragma once

#include <string_view>

namespace game::tables {

// One column of a table row: its name in the table files and the row member that holds it.
template <class Row, class T>
struct Column {
    using ValueType = T;
    std::string_view name;
    T Row::*member;
};

template <class Row, class T>
constexpr Column<Row, T> Col(std::string_view name, T Row::*member) {
    return {name, member};
}

}  // namespace game::tables
