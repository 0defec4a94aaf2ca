/*
 * Maps a sprite's file to its GL texture, decoding and uploading the PNG on the first request. A
 * failed load is stored as an empty texture, so it is neither read nor logged again.
 */
#include "app/render/SpriteTextures.h"

#include <string>

#include <spdlog/spdlog.h>

#include "app/render/Png.h"
#include "engine/ui/Sprite.h"

namespace app {

const GlTexture* SpriteTextures::Get(const engine::Sprite& sprite) {
    // The path's own string: looking a sprite up every frame copies nothing.
    if (const auto found = textures_.find(sprite.file.native()); found != textures_.end()) {
        return found->second ? &found->second : nullptr;
    }
    RgbaImage image;
    std::string error;
    GlTexture texture;
    if (ReadPng(sprite.file, image, error)) {
        texture = GlTexture(image.size, image.pixels.data(), image.size.x);
    } else {
        spdlog::error("Sprite '{}' ({}): {}; drawn as a plain colour", sprite.path,
                      sprite.file.string(), error);
    }
    // References into an unordered_map survive rehashing, so pointers already returned stay valid
    // as more sprites load.
    const auto& stored = textures_.emplace(sprite.file.native(), std::move(texture)).first->second;
    return stored ? &stored : nullptr;
}

}  // namespace app
