#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/tables/SheetReader.h"

namespace game::test {

// Rows built through the real row reader, from an array of column objects.
template <class Row>
std::vector<Row> RowsFromJson(const nlohmann::json& rows) {
    const tables::SheetPlace place{"test.json", "rows"};
    return tables::ReadRows<Row>(nlohmann::json{{"rows", rows}}, place);
}

}  // namespace game::test
