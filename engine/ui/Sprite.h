#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

// A picture the UI draws, by resource path ("UI/Coin" is content/resources/UI/Coin.png). The
// engine keeps only where it is and how big; the renderer loads the pixels from the file.
struct Sprite {
    std::string path;
    std::filesystem::path file;
    glm::ivec2 pixelSize{0};
};

// The size of a PNG image from its header; false with the reason when the bytes are not a PNG
// header with a positive size.
bool ReadPngSize(std::string_view bytes, glm::ivec2& size, std::string& error);

// A sprite from its PNG file; null with the reason when the file is unreadable or not a PNG.
std::unique_ptr<Sprite> LoadSprite(const std::filesystem::path& file, std::string_view path,
                                   std::string& error);

// Lets Resources::Load<Sprite>(path) read ".png" files.
void RegisterSpriteLoader();

}  // namespace engine
