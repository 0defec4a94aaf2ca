#pragma once

#include <filesystem>
#include <string>

namespace app {

// Reads back the bottom-left width x height pixels of the current GL framebuffer and writes them
// as a PNG, right side up. False with the reason when the size is not positive or the file
// cannot be written.
bool WriteScreenshotPng(const std::filesystem::path& path, int width, int height,
                        std::string& error);

}  // namespace app
