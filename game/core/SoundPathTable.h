#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace game::Framework {

// One row of the sound path table: a SoundDefine id and the resource path of its clip.
struct AssetPathInfo {
    int Id = 0;
    std::string path;
};

using SoundPathDict = std::unordered_map<int, std::string>;

// Reads the text of the "SoundPath" asset: a JSON array of {"Id": int, "path": resource path}.
// Text that is not such an array gives an empty table. A malformed row is skipped and a repeated
// Id keeps its first path. Every problem is logged with the row's index.
SoundPathDict ParseSoundPaths(std::string_view text);

}  // namespace game::Framework
