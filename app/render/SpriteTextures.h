#pragma once

#include <string>
#include <unordered_map>

#include "app/render/GlTexture.h"

namespace engine {
struct Sprite;
}

namespace app {

// Sprite textures, loaded from their PNG files on first use and kept per file. A file that does
// not load is logged once and stays unloaded.
class SpriteTextures {
public:
    // The sprite's texture, or null when its file does not load.
    const GlTexture* Get(const engine::Sprite& sprite);
    std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, GlTexture> textures_;  // by file
};

}  // namespace app
