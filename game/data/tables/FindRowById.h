#pragma once

#include <cstddef>
#include <span>

namespace game::tables {

// Bisection over rows sorted by ascending Id; null when the id is absent (or the rows are not
// sorted, which loading rules out).
template <class Row>
const Row* FindRowById(std::span<const Row> rows, int id) {
    std::size_t lo = 0;
    std::size_t hi = rows.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const int midId = rows[mid].Id();
        if (midId == id) {
            return &rows[mid];
        }
        if (id > midId) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return nullptr;
}

// A workbook lookup: the row stamped with the workbook's version, or null.
template <class Row, class Getter>
const Row* LookUpRow(std::span<const Row> rows, int id, int version, const Getter& getter) {
    const Row* row = FindRowById(rows, id);
    return row ? &row->Init(version, getter) : nullptr;
}

}  // namespace game::tables
