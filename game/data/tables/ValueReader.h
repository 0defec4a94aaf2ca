#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/TutorialType.h"

namespace game::tables {

// Each reads one cell into its column's type and returns an empty text, or says why the cell
// does not fit ("expected an integer, found string").
std::string ReadValue(const nlohmann::json& cell, int& out);
std::string ReadValue(const nlohmann::json& cell, float& out);
std::string ReadValue(const nlohmann::json& cell, std::string& out);
std::string ReadValue(const nlohmann::json& cell, std::vector<int>& out);
std::string ReadValue(const nlohmann::json& cell, TutorialType& out);

}  // namespace game::tables
