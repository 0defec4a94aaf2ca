#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "game/data/tables/LazyCache.h"

namespace game {

// A single-sheet table asset: rows in file order and a dictionary by Id built on first use.
template <class Row>
class SheetContainer {
public:
    using SheetData = Row;
    using DataMap = std::unordered_map<int, const Row*>;

    SheetContainer() = default;
    explicit SheetContainer(std::vector<Row> dataArray) : dataArray_(std::move(dataArray)) {}

    const std::vector<Row>& dataArray() const { return dataArray_; }

    // Loading rejects repeated ids; should a container hold one anyway, the first row keeps the
    // key and the repeat is logged.
    const DataMap& dataMap() const {
        return dataMap_.Get([this] {
            DataMap map;
            map.reserve(dataArray_.size());
            for (std::size_t i = 0; i < dataArray_.size(); ++i) {
                const Row& row = dataArray_[i];
                if (!map.emplace(row.Id(), &row).second) {
                    spdlog::error("{}: repeated key {} in dataMap (row {}); the first row keeps it",
                                  Row::kTypeName, row.Id(), i);
                }
            }
            return map;
        });
    }

    const Row* GetValue(int key) const {
        const DataMap& map = dataMap();
        if (const auto found = map.find(key); found != map.end()) {
            return found->second;
        }
        spdlog::error("dataMap中找不到key：{}", key);
        return nullptr;
    }

    const Row* GetValueByIndex(int index) const {
        if (index >= 0 && static_cast<std::size_t>(index) < dataArray_.size()) {
            const Row& row = dataArray_[static_cast<std::size_t>(index)];
            if (dataMap().contains(row.Id())) {
                return &row;
            }
        }
        spdlog::error("{}超出索引", index);
        return nullptr;
    }

private:
    std::vector<Row> dataArray_;
    tables::LazyCache<DataMap> dataMap_;
};

}  // namespace game
