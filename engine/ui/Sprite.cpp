/*
 * Loads a sprite's path and pixel size from a PNG file without decoding its pixels. LoadSprite
 * reads just the leading header bytes, and ReadPngSize checks them and extracts the size.
 * RegisterSpriteLoader connects this to Resources for the .png extension.
 */
#include "engine/ui/Sprite.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "engine/io/Resources.h"

namespace engine {

namespace {

// Signature, IHDR length and type, width, height.
constexpr std::size_t kHeaderBytes = 24;
constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger than any texture a phone can hold; protects the renderer from absurd sizes.
constexpr std::uint32_t kMaxSide = 16384;

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The cast prevents sign extension of bytes from 0x80 up. Bytes 00 00 02 80 give 640. The
        // caller must make sure that four bytes exist from `at`.
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

}  // namespace

bool ReadPngSize(std::string_view bytes, glm::ivec2& size, std::string& error) {
    // Covers every fixed offset read below, the last being the height at bytes 20 to 23.
    if (bytes.size() < kHeaderBytes) {
        error = "too short for a PNG header";
        return false;
    }
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) {
            error = "not a PNG file (bad signature)";
            return false;
        }
    }
    // PNG requires IHDR as the first chunk, with 13 bytes of data.
    if (BigEndian32(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
        error = "PNG header chunk missing";
        return false;
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // Checked while still unsigned, so the casts to int below cannot overflow.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        error =
            "PNG size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

std::unique_ptr<Sprite> LoadSprite(const std::filesystem::path& file, std::string_view path,
                                   std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot be opened";
        return nullptr;
    }
    std::string header(kHeaderBytes, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // Cut to what was really read, so that a short file fails the length check instead of passing
    // off padding zeros as data.
    header.resize(static_cast<std::size_t>(in.gcount()));
    auto sprite = std::make_unique<Sprite>();
    if (!ReadPngSize(header, sprite->pixelSize, error)) {
        return nullptr;
    }
    sprite->path = path;
    sprite->file = file;
    return sprite;
}

void RegisterSpriteLoader() {
    Resources::RegisterLoader<Sprite>(
        ".png", [](const Resources::LoadRequest& request, std::string& error) {
            return LoadSprite(request.file, request.path, error);
        });
}

}  // namespace engine
