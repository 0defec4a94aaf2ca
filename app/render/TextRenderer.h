#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/GlyphAtlas.h"
#include "app/render/LruCache.h"
#include "app/render/TextLayout.h"
#include "app/render/TextRasterizer.h"

namespace app {

// A text laid out as glyph quads from the atlas.
struct TextRun {
    struct Glyph {
        GLuint texture = 0;
        glm::ivec2 min{0};  // its top-left in the run, y down
        glm::ivec2 size{0};
        glm::vec2 uvMin{0.f};
        glm::vec2 uvMax{0.f};
    };
    glm::ivec2 size{0};  // the whole run's box, blank edges included
    std::vector<Glyph> glyphs;
};

// UTF-8 text (Chinese included) laid out in glyphs of the front end's rasterizer, each
// rasterized once per pixel size into the glyph atlas, which the UI tints with the text's
// colour. Runs are cached by (text, pixel size, wrap width, line alignment), at most `capacity`
// of them; the least recently used goes first. Keying by the colour would make every step of a
// fade lay out a new run, so the colour is left out.
class TextRenderer {
public:
    static constexpr std::size_t kDefaultCapacity = 256;
    static constexpr int kMaxPixelSize = GlyphAtlas::kMaxPixelSize;

    // Opens the first font file that loads; with none, logs an error and draws no text.
    explicit TextRenderer(const std::vector<std::filesystem::path>& fontFiles = DefaultFontFiles(),
                          std::size_t capacity = kDefaultCapacity,
                          std::unique_ptr<GlyphAtlas> atlas = std::make_unique<GlyphAtlas>());
    // Draws with font; with none, draws no text.
    TextRenderer(std::unique_ptr<TextRasterizer> font, std::size_t capacity,
                 std::unique_ptr<GlyphAtlas> atlas = std::make_unique<GlyphAtlas>());
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return font_ != nullptr; }

    // Marks the start of a frame: runs used after this are kept until the next one, so the
    // cache may outgrow its capacity while one frame shows more texts than it holds. An atlas
    // grown past its bound starts afresh here.
    void BeginFrame();

    // Text at pixelSize (clamped to 1..kMaxPixelSize), broken into lines at wrapWidth pixels
    // (0: only at line breaks); null when there is nothing to draw. Valid until the next
    // BeginFrame.
    const TextRun* Run(std::string_view text, int pixelSize, int wrapWidth, LineAlign align);

    // The extent in pixels of text on one line at pixelSize.
    glm::ivec2 Measure(std::string_view text, int pixelSize);

    // The largest size in minSize..maxSize at which text fits box (canvas units, scale pixels
    // per unit), cached like the runs but never past the capacity.
    int FitSize(std::string_view text, int minSize, int maxSize, glm::vec2 box, float scale);

    std::size_t cachedRuns() const { return runs_.size(); }
    std::size_t cachedFits() const { return fits_.size(); }
    const GlyphAtlas& atlas() const { return *atlas_; }

private:
    struct CachedRun {
        TextRun run;
        std::uint64_t atlasGeneration = 0;  // its glyphs' atlas
    };

    // Room each entry is made with, enough for the texts a HUD or a label shows.
    static constexpr std::size_t kKeyRoom = 64;
    static constexpr std::size_t kGlyphRoom = 32;

    // Fills key_ with the numbers, then the text.
    void MakeKey(std::string_view text, std::initializer_list<int> numbers);
    void LayOut(std::string_view text, int pixelSize, int wrapWidth, LineAlign align, TextRun& run);

    std::unique_ptr<TextRasterizer> font_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::uint64_t atlasGeneration_ = 0;
    TextLayout layout_;
    std::uint64_t uses_ = 0;
    std::uint64_t frameStart_ = 0;
    std::string key_;  // reused so lookups do not allocate
    LruCache<CachedRun> runs_;
    LruCache<int> fits_;
};

}  // namespace app
