#pragma once

#include <string_view>

namespace game {

// A stored int read through the key table: a missing key gives the table's default (or `def`),
// and a stored value outside the key's range is brought to the nearest bound, with one logged
// line, before any formula sees it. A key the table does not know is read as it is stored.
int ReadStoredInt(std::string_view key);
int ReadStoredInt(std::string_view key, int def);

}  // namespace game
