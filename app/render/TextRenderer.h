#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/GlTexture.h"
#include "app/render/TextRasterizer.h"

namespace app {

// UTF-8 text (Chinese included) rendered by the front end's rasterizer into white glyph-run
// textures, which the
// UI tints with the text's colour. Runs are cached by (text, pixel size, wrap width, line
// alignment), at most `capacity` of them; the least recently used goes first. Keying by the
// colour would make every step of a fade render a new texture, so the colour is left out.
class TextRenderer {
public:
    static constexpr std::size_t kDefaultCapacity = 256;
    static constexpr int kMaxPixelSize = 256;

    // Opens the first font file that loads; with none, logs an error and draws no text.
    explicit TextRenderer(const std::vector<std::filesystem::path>& fontFiles = DefaultFontFiles(),
                          std::size_t capacity = kDefaultCapacity);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return font_ != nullptr; }

    // Marks the start of a frame: runs used after this are kept until the next frame, so the
    // cache may outgrow its capacity while one frame shows more texts than it holds.
    void BeginFrame() { frameStart_ = uses_; }

    // The texture of text at pixelSize (clamped to 1..kMaxPixelSize), broken into lines at
    // wrapWidth pixels (0: only at line breaks); null when there is nothing to draw or it cannot
    // be rendered (logged once per run). Valid until the next call.
    const GlTexture* Run(std::string_view text, int pixelSize, int wrapWidth, LineAlign align);

    // The extent in pixels of text on one line at pixelSize.
    glm::ivec2 Measure(std::string_view text, int pixelSize);

    // The largest size in minSize..maxSize at which text fits box (canvas units, scale pixels
    // per unit), cached like the runs.
    int FitSize(std::string_view text, int minSize, int maxSize, glm::vec2 box, float scale);

    std::size_t cachedRuns() const { return runs_.size(); }

private:
    struct CachedRun {
        GlTexture texture;  // empty when the run could not be rendered
        std::uint64_t lastUse = 0;
    };
    struct CachedFit {
        int size = 0;
        std::uint64_t lastUse = 0;
    };

    // Fills key_ with the numbers, then the text.
    void MakeKey(std::string_view text, std::initializer_list<int> numbers);
    GlTexture Render(std::string_view text, int pixelSize, int wrapWidth, LineAlign align);

    std::unique_ptr<TextRasterizer> font_;
    std::size_t capacity_;
    std::uint64_t uses_ = 0;
    std::uint64_t frameStart_ = 0;
    std::string key_;  // reused so lookups do not allocate
    std::unordered_map<std::string, CachedRun> runs_;
    std::unordered_map<std::string, CachedFit> fits_;
};

}  // namespace app
