/*
 * Turns rows into log text by formatting each column with the FormatValue overload for its type;
 * overloads for types such as TutorialType are found through the argument's own namespace.
 */
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

namespace game::tables {

inline std::string FormatValue(int value) {
    return fmt::format("{}", value);
}
inline std::string FormatValue(float value) {
    return fmt::format("{}", value);
}
inline std::string FormatValue(const std::string& value) {
    return fmt::format("\"{}\"", value);
}
// 1 and 2 give "[1, 2]"; an empty vector gives "[]".
inline std::string FormatValue(const std::vector<int>& value) {
    return fmt::format("[{}]", fmt::join(value, ", "));
}

// The text form of a row for logging: its type name and every column, in table order.
template <class Row>
std::string RowText(const Row& row) {
    std::string text(Row::kTypeName);
    text += " {";
    bool first = true;
    // The comma fold runs left to right, so first is true for the opening column alone and no
    // separator leads the list.
    std::apply(
        [&](const auto&... column) {
            ((text += fmt::format("{}{}={}", first ? "" : ", ", column.name,
                                  FormatValue(row.*column.member)),
              first = false),
             ...);
        },
        Row::Columns());
    text += '}';
    return text;
}

}  // namespace game::tables
