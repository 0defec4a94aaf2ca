/*
 * Builds the text of a load failure and throws it; row and column failures both start from
 * Describe.
 */
#include "game/data/tables/TableLoadError.h"

#include <fmt/format.h>

namespace game::tables {

std::string Describe(const RowPlace& row) {
    // The optional is tested, not the number, so an id of 0 prints as "Id 0".
    const std::string id = row.id ? fmt::format("Id {}", *row.id) : std::string("no Id");
    return fmt::format("{}: {} row {} ({})", row.sheet.file, row.sheet.sheet, row.index, id);
}

void FailSheet(const SheetPlace& sheet, std::string_view reason) {
    throw TableLoadError(fmt::format("{}: {}: {}", sheet.file, sheet.sheet, reason));
}

void FailRow(const RowPlace& row, std::string_view reason) {
    throw TableLoadError(fmt::format("{}: {}", Describe(row), reason));
}

// Gives for example "Level.json: TrackLevel row 3 (Id 4), column 'Id': missing".
void FailColumn(const RowPlace& row, std::string_view column, std::string_view reason) {
    throw TableLoadError(fmt::format("{}, column '{}': {}", Describe(row), column, reason));
}

}  // namespace game::tables
