#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/data/tables/TableLoadError.h"
#include "game/data/tables/ValueReader.h"

namespace game::tables {

// The parsed contents of one table file; a file that is missing or not JSON is a load error.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& shownAs);

// The sheet's row array inside a parsed file.
const nlohmann::json& SheetArray(const nlohmann::json& file, const SheetPlace& sheet);

// The row's id for messages, read before its columns ("Id", or "id" in the tutorial steps).
std::optional<int> PeekId(const nlohmann::json& row);

template <class Row>
Row ReadRow(const nlohmann::json& object, const RowPlace& where) {
    if (!object.is_object()) {
        FailRow(where, fmt::format("expected an object of columns, found {}", object.type_name()));
    }
    Row row;
    std::apply(
        [&](const auto&... column) {
            (
                [&] {
                    const auto cell = object.find(column.name);
                    if (cell == object.end()) {
                        FailColumn(where, column.name, "missing");
                    }
                    if (const std::string reason = ReadValue(*cell, row.*column.member);
                        !reason.empty()) {
                        FailColumn(where, column.name, reason);
                    }
                }(),
                ...);
        },
        Row::Columns());
    return row;
}

template <class Row>
std::vector<Row> ReadRows(const nlohmann::json& file, const SheetPlace& sheet) {
    const nlohmann::json& array = SheetArray(file, sheet);
    std::vector<Row> rows;
    rows.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        rows.push_back(ReadRow<Row>(array[i], RowPlace{sheet, i, PeekId(array[i])}));
    }
    return rows;
}

// Workbook sheets are searched by bisection, so their ids must strictly ascend.
template <class Row>
void CheckAscendingIds(std::span<const Row> rows, const SheetPlace& sheet) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const int previous = rows[i - 1].Id();
        const int id = rows[i].Id();
        if (id == previous) {
            FailColumn({sheet, i, id}, "Id", fmt::format("repeats the Id of row {}", i - 1));
        }
        if (id < previous) {
            FailColumn({sheet, i, id}, "Id",
                       fmt::format("ids must ascend, but row {} has Id {}", i - 1, previous));
        }
    }
}

template <class Row, class IdOf>
void CheckUniqueIds(std::span<const Row> rows, const SheetPlace& sheet, std::string_view column,
                    IdOf idOf) {
    std::unordered_map<int, std::size_t> firstRow;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int id = idOf(rows[i]);
        if (const auto [seen, added] = firstRow.emplace(id, i); !added) {
            FailColumn({sheet, i, id}, column,
                       fmt::format("repeats the {} of row {}", column, seen->second));
        }
    }
}

}  // namespace game::tables
