/*
 * Turns the JSON text of the sound table into a map from id to clip path. ParseSoundPaths checks
 * the table as a whole, then passes each row to ReadRow, which answers with a row or with nothing
 * after logging why. One bad row therefore costs only its own sound.
 */
#include "game/core/SoundPathTable.h"

#include <limits>
#include <optional>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/io/Resources.h"

namespace game::Framework {

namespace {

std::optional<AssetPathInfo> ReadRow(const nlohmann::json& row, std::size_t index) {
    if (!row.is_object()) {
        spdlog::error("SoundPath[{}]: a row must be an object with \"Id\" and \"path\"", index);
        return std::nullopt;
    }
    const auto id = row.find("Id");
    // The value is compared as 64 bits before it is narrowed: 2147483648, one above the largest
    // int, is refused instead of wrapping. A number written as 2.0 is refused too, since it parses
    // as a float.
    if (id == row.end() || !id->is_number_integer() ||
        id->get<std::int64_t>() < std::numeric_limits<int>::min() ||
        id->get<std::int64_t>() > std::numeric_limits<int>::max()) {
        spdlog::error("SoundPath[{}]: \"Id\" must be a whole number", index);
        return std::nullopt;
    }
    const auto path = row.find("path");
    if (path == row.end() || !path->is_string()) {
        spdlog::error("SoundPath[{}]: \"path\" must be a text", index);
        return std::nullopt;
    }
    AssetPathInfo info{static_cast<int>(id->get<std::int64_t>()), path->get<std::string>()};
    // An empty answer means that the path is accepted; otherwise it holds the reason.
    if (const std::string refused = engine::Resources::CheckPath(info.path); !refused.empty()) {
        spdlog::error("SoundPath[{}]: path \"{}\" is refused: {}", index, info.path, refused);
        return std::nullopt;
    }
    return info;
}

}  // namespace

SoundPathDict ParseSoundPaths(std::string_view text) {
    // The false turns exceptions off, so bad text comes back as a discarded value.
    const nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (table.is_discarded()) {
        spdlog::error("SoundPath: the text is not JSON; no sound has a clip");
        return {};
    }
    if (!table.is_array()) {
        spdlog::error("SoundPath: the table must be a JSON array of rows; no sound has a clip");
        return {};
    }
    SoundPathDict dict;
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::optional<AssetPathInfo> row = ReadRow(table[i], i);
        if (!row) {
            continue;
        }
        // Nothing is overwritten when the id exists: rows (2, a) and (2, b) leave 2 with a.
        const auto [kept, added] = dict.try_emplace(row->Id, std::move(row->path));
        if (!added) {
            spdlog::error("SoundPath[{}]: Id {} is already used; keeping \"{}\"", i, row->Id,
                          kept->second);
        }
    }
    return dict;
}

}  // namespace game::Framework
