/*
 * Converts single JSON cells to the column types of the tables, with one ReadValue overload per
 * type. Each overload checks the JSON type first, then the range or name, and writes to its output
 * only when the whole cell fits, so a failed read leaves the old value in place. Failure texts end
 * with what Found says about the cell.
 */
#include "game/data/tables/ValueReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include <fmt/format.h>

namespace game::tables {
namespace {

// Cuts the cell's JSON text after 40 bytes, so a long array or string cannot flood the message.
std::string Found(const nlohmann::json& cell) {
    constexpr std::size_t kShown = 40;
    std::string text = cell.dump();
    if (text.size() > kShown) {
        text.resize(kShown);
        text += "...";
    }
    return fmt::format("found {} {}", cell.type_name(), text);
}

}  // namespace

// A number written with a fraction, even 3.0, is not an integer here.
std::string ReadValue(const nlohmann::json& cell, int& out) {
    if (!cell.is_number_integer()) {
        return "expected an integer, " + Found(cell);
    }
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Unsigned cells are compared as unsigned. Read as int64, 18446744073709551615 would turn into
    // -1 and pass the range test below.
    if (cell.is_number_unsigned()) {
        const auto value = cell.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(kMax)) {
            return "integer out of range, " + Found(cell);
        }
        out = static_cast<int>(value);
        return {};
    }
    const auto value = cell.get<std::int64_t>();
    if (value < kMin || value > kMax) {
        return "integer out of range, " + Found(cell);
    }
    out = static_cast<int>(value);
    return {};
}

std::string ReadValue(const nlohmann::json& cell, float& out) {
    if (!cell.is_number()) {
        return "expected a number, " + Found(cell);
    }
    const auto value = cell.get<double>();
    // Tested before narrowing, because converting a double beyond the float range is undefined;
    // 1e39 is refused here. Integer cells are accepted.
    if (std::abs(value) > std::numeric_limits<float>::max()) {
        return "number out of range, " + Found(cell);
    }
    out = static_cast<float>(value);
    return {};
}

std::string ReadValue(const nlohmann::json& cell, std::string& out) {
    if (!cell.is_string()) {
        return "expected a string, " + Found(cell);
    }
    out = cell.get<std::string>();
    return {};
}

std::string ReadValue(const nlohmann::json& cell, std::vector<int>& out) {
    if (!cell.is_array()) {
        return "expected an array of integers, " + Found(cell);
    }
    // Filled aside and moved out at the end, so a bad element leaves out untouched. For [1, "x"]
    // the reason starts with "element 1:", counted from 0. An empty array gives an empty vector.
    std::vector<int> values(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (std::string reason = ReadValue(cell[i], values[i]); !reason.empty()) {
            return fmt::format("element {}: {}", i, reason);
        }
    }
    out = std::move(values);
    return {};
}

std::string ReadValue(const nlohmann::json& cell, TutorialType& out) {
    if (!cell.is_string()) {
        return "expected a step kind name, " + Found(cell);
    }
    const auto type = ParseTutorialType(cell.get_ref<const std::string&>());
    if (!type) {
        return "unknown step kind, " + Found(cell);
    }
    out = *type;
    return {};
}

}  // namespace game::tables
