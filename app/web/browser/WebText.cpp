// The browser's text: stb_truetype over the CJK font packed with the content.
#include <spdlog/spdlog.h>

#include "app/render/StbTextRasterizer.h"

namespace app {

std::vector<std::filesystem::path> DefaultFontFiles() {
    return {"/fonts/wqy-microhei.ttc"};
}

std::unique_ptr<TextRasterizer> OpenTextRasterizer(
    const std::vector<std::filesystem::path>& fontFiles) {
    for (const std::filesystem::path& file : fontFiles) {
        std::string error;
        if (std::unique_ptr<StbTextRasterizer> font = StbTextRasterizer::Open(file, &error)) {
            return font;
        }
        spdlog::warn("Font {} does not open: {}", file.string(), error);
    }
    spdlog::error("No UI font could be opened; no text is drawn");
    return nullptr;
}

}  // namespace app
