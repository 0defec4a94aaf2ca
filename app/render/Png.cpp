/*
 * Reads and writes PNG files as 8-bit RGBA pixels through libpng's simplified API. Both functions
 * report failure by returning false with a message in error, and a failed read leaves the caller's
 * image untouched.
 */
#include "app/render/Png.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include <png.h>

namespace app {

namespace {

// At four bytes a pixel, this caps a decoded image at 1 GiB.
constexpr int kMaxSide = 16384;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool ReadPng(const std::filesystem::path& file, RgbaImage& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, file.c_str()) == 0) {
        error = png.message;
        return false;
    }
    // The header alone gives the size, so an outsized image is refused before its pixels are
    // allocated. The read has already begun, so libpng's state must be freed on this path.
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        error = "PNG size " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                " is out of range";
        return false;
    }
    // Makes libpng convert whatever the file holds to RGBA. It must be set before PNG_IMAGE_SIZE,
    // which counts bytes by this format.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage read;
    read.size = {static_cast<int>(png.width), static_cast<int>(png.height)};
    read.pixels.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, read.pixels.data(), 0, nullptr) == 0) {
        error = png.message;
        png_image_free(&png);
        return false;
    }
    image = std::move(read);
    return true;
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
    const std::size_t expected =
        static_cast<std::size_t>(image.size.x) * static_cast<std::size_t>(image.size.y) * 4;
    // The sides are tested too because two negative ones could multiply to a plausible size.
    if (image.size.x <= 0 || image.size.y <= 0 || image.pixels.size() != expected) {
        error = "image has no pixels or a size that does not match them";
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.size.x);
    png.height = static_cast<png_uint_32>(image.size.y);
    png.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&png, file.c_str(), 0, image.pixels.data(), 0, nullptr) == 0) {
        error = png.message;
        std::error_code ignored;
        // Removes what a failed write may have left. The error_code form does not throw on a
        // filesystem error, and its result is dropped so that libpng's message is the one
        // reported.
        std::filesystem::remove(file, ignored);
        return false;
    }
    return true;
}

}  // namespace app
