/*
 * Reads a JSON file and locates a sheet's row array or a row's id, turning file and sheet problems
 * into TableLoadError messages that name the file.
 */
#include "game/data/tables/SheetReader.h"

#include <fstream>

namespace game::tables {

nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& shownAs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw TableLoadError(fmt::format("{}: cannot be opened", shownAs));
    }
    try {
        // The library's exception is rethrown as a TableLoadError because its own text does not
        // say which file was being read.
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw TableLoadError(fmt::format("{}: not valid JSON ({})", shownAs, e.what()));
    }
}

const nlohmann::json& SheetArray(const nlohmann::json& file, const SheetPlace& sheet) {
    if (!file.is_object()) {
        throw TableLoadError(fmt::format("{}: expected an object of sheets, found {}", sheet.file,
                                         file.type_name()));
    }
    const auto found = file.find(sheet.sheet);
    if (found == file.end()) {
        FailSheet(sheet, "sheet missing");
    }
    if (!found->is_array()) {
        FailSheet(sheet, fmt::format("expected an array of rows, found {}", found->type_name()));
    }
    // The reference points into file, so the caller must keep that JSON alive while using the
    // rows.
    return *found;
}

std::optional<int> PeekId(const nlohmann::json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    // An empty string from ReadValue means success. "Id" is tried first, and an unreadable one
    // falls through to "id"; finding neither is no error here.
    for (const char* key : {"Id", "id"}) {
        const auto found = row.find(key);
        int id = 0;
        if (found != row.end() && ReadValue(*found, id).empty()) {
            return id;
        }
    }
    return std::nullopt;
}

}  // namespace game::tables
