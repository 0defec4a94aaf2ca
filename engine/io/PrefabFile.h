#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Content files are small; anything larger is refused rather than read into memory.
inline constexpr std::uintmax_t kMaxContentFileBytes = 64u << 20;

// Reads a whole content file; false with error set to the reason.
bool ReadContentText(const std::filesystem::path& file, std::string& text, std::string& error);
// Reads and parses a JSON content file; false with error set to the reason (with the position of
// a syntax error).
bool ReadContentJson(const std::filesystem::path& file, nlohmann::json& json, std::string& error);

}  // namespace engine
