#pragma once

namespace game::tables {

// What every workbook row shares: the version stamp its workbook writes on each lookup.
template <class Row>
class WorkbookRow {
public:
    // The getter is handed over as the workbooks do; no row reaches other rows through it.
    template <class Getter>
    const Row& Init(int version, const Getter& /*getter*/) const {
        mVersion = version;
        return static_cast<const Row&>(*this);
    }
    int Version() const { return mVersion; }

private:
    // Bookkeeping written by const lookups; no column depends on it.
    mutable int mVersion = 0;
};

}  // namespace game::tables
