#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sprites {

// An 8-bit RGBA picture, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

// The PNG file bytes of the picture, uncompressed (stored deflate blocks): small pictures,
// readable by any decoder, no compression library needed.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

// Writes the picture as a PNG file; false with the reason on failure.
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error);

}  // namespace sprites
