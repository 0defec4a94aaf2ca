// PNG files through stb_image and stb_image_write: the browser build has no libpng.
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/render/Png.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/io/AtomicFile.h"

namespace app {

namespace {
// Checked against the header before decoding, so it bounds what a small file can unpack to: 16384
// x 16384 at 4 bytes a pixel is 1 GiB.
constexpr int kMaxSide = 16384;
// 256 MiB is below the largest int, which the cast of the byte count for stb_image relies on.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
}  // namespace

// Works from cheap to costly: file size, bytes, header, then pixels. A failure at any stage sets
// error and leaves image as it was.
bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        error = ec ? file.string() + ": " + ec.message() : file.string() + " is too large";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The iterators read the stream's buffer directly and leave its flags alone; a file that did
    // not open has failbit set and ends here.
    if (!in.good() && !in.eof()) {
        error = file.string() + " cannot be read";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const auto* const data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    // Parses only the header, so the size can be refused before memory is taken for the pixels.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        error = std::string("not a PNG: ") + stbi_failure_reason();
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error =
            "PNG size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count, which
    // is not used.
    stbi_uc* const pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = std::string("the PNG does not decode: ") + stbi_failure_reason();
        return false;
    }
    image.size = {width, height};
    // The cast comes first so that the whole product is computed as size_t. The pixels are copied
    // because stb_image's buffer has to be freed by its own call.
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
    const std::size_t expected =
        static_cast<std::size_t>(image.size.x) * static_cast<std::size_t>(image.size.y) * 4;
    // A negative side turns into a huge number in expected, so the signs are tested too. A 2x3
    // image must hold exactly 24 bytes.
    if (image.size.x <= 0 || image.size.y <= 0 || image.pixels.size() != expected) {
        error = "image has no pixels or a size that does not match them";
        return false;
    }
    std::string bytes;
    // Captures nothing, so that it converts to the plain function pointer stb wants; the string
    // travels as context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &bytes, image.size.x, image.size.y, 4, image.pixels.data(),
                               image.size.x * 4) == 0) {
        error = "the PNG cannot be encoded";
        return false;
    }
    // The file is touched only after the encoding has succeeded in memory.
    return engine::WriteFileAtomically(file, bytes, &error);
}

}  // namespace app
