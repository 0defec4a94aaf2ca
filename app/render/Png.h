#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

// An 8-bit RGBA picture, rows top first.
struct RgbaImage {
    glm::ivec2 size{0};
    std::vector<std::uint8_t> pixels;  // size.x * size.y * 4 bytes
};

// Any PNG (palette, grey, 16-bit, with or without alpha) as RGBA; false with the reason when the
// file is unreadable, not a PNG, or larger than a texture may be.
bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error);

// Writes image as an RGBA PNG; false with the reason on failure (no partial file is kept).
bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);

}  // namespace app
