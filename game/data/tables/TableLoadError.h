#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game::tables {

// Why the tables cannot be used; the message names the file, the row and the column.
class TableLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a sheet lives: the file as shown in messages and the sheet's key inside it.
struct SheetPlace {
    std::string file;
    std::string sheet;
};

// One row of a sheet: its index from 0 and its id when it has a readable one.
struct RowPlace {
    const SheetPlace& sheet;
    std::size_t index = 0;
    std::optional<int> id;
};

// "Level.json: TrackLevel row 3 (Id 4)".
std::string Describe(const RowPlace& row);

[[noreturn]] void FailSheet(const SheetPlace& sheet, std::string_view reason);
[[noreturn]] void FailRow(const RowPlace& row, std::string_view reason);
[[noreturn]] void FailColumn(const RowPlace& row, std::string_view column, std::string_view reason);

}  // namespace game::tables
