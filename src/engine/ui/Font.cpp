/*
 * Loads the two font faces, measures text in font units scaled to the asked size, and rasterises
 * glyphs on demand into one atlas shared by both faces. Two counters tie it together: the
 * generation tells a face that its remembered glyph places are void, and the version tells the
 * atlas texture that texels changed. Measuring and rasterising need a loaded face, which is why
 * Font::Get returns only faces whose Load succeeded.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "engine/render/Texture.h"

namespace {
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr int kPadding = 1;  // empty texels around each glyph so filtering never bleeds
}  // namespace

FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {}

FontAtlas& FontAtlas::Get() {
    static FontAtlas atlas;
    return atlas;
}

// Fills shelves left to right, each as tall as its tallest block. Blocks of 20 × 30 and 10 × 40
// land at x = 0 and x = 20, and the next shelf starts 40 texels further on.
bool FontAtlas::Allocate(int w, int h, glm::ivec2& at) {
    if (w > kSize || h > kSize) return false;
    if (cursorX_ + w > kSize) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (shelfY_ + h > kSize) return false;
    at = {cursorX_, shelfY_};
    cursorX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// Texels are zeroed as well, since a new glyph writes only its ink and old ink would otherwise
// show in its padding.
void FontAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    shelfY_ = shelfHeight_ = cursorX_ = 0;
    ++generation_;
    ++version_;
}

Texture* FontAtlas::texture() {
    if (!texture_) {
        texture_ = std::make_shared<Texture>(kSize, kSize, TextureFormat::Alpha8, false);
        texture_->name = "glyph atlas";
        texture_->SetWrapMode(TextureWrapMode::Clamp);
    }
    // The texture's version starts at 0 and the atlas's at 1, so the first call always uploads;
    // after that, any number of new glyphs costs one upload at the next call.
    if (textureVersion_ != version_) {
        texture_->SetPixels(pixels_.data());
        textureVersion_ = version_;
    }
    return texture_.get();
}

Font* Font::Get(FontStyle style) {
    static std::unique_ptr<Font> faces[2];
    // Set before loading, so a face that fails is logged once and stays null instead of being read
    // again on every call.
    static bool tried[2] = {false, false};
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!tried[i]) {
        tried[i] = true;
        auto font = std::unique_ptr<Font>(new Font());
        const std::string path = std::string(kFontFolder) + (i ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        if (font->Load(path)) faces[i] = std::move(font);
    }
    return faces[i].get();
}

// Defined here because the unique_ptr member needs the complete stbtt_fontinfo, which the header
// only declares.
Font::~Font() = default;

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("The font " + path + " is missing (install fonts-dejavu-core)");
        return false;
    }
    // stb_truetype keeps a pointer into these bytes rather than a copy, so data_ must stay
    // unchanged for as long as info_ is used.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    info_ = std::make_unique<stbtt_fontinfo>();
    if (!stbtt_InitFont(info_.get(), data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        Debug::LogError("The font " + path + " cannot be read");
        return false;
    }
    stbtt_GetFontVMetrics(info_.get(), &ascent_, &descent_, &lineGap_);
    // The scale for a one-pixel em is 1 ÷ units per em, so its reciprocal recovers the units, such
    // as 2048.
    unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(info_.get(), 1.0f);
    return true;
}

float Font::Scale(float size) const { return size / unitsPerEm_; }

// Index 0 means the face lacks the character; that answer is cached too.
int Font::GlyphIndex(uint32_t codepoint) {
    auto it = glyphIndex_.find(codepoint);
    if (it != glyphIndex_.end()) return it->second;
    const int index = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint));
    glyphIndex_.emplace(codepoint, index);
    return index;
}

bool Font::HasGlyph(uint32_t codepoint) { return GlyphIndex(codepoint) != 0; }

// Cached in font units, so one entry serves every size: 1024 units in a 2048-unit em at size 24
// advance 12.
float Font::Advance(uint32_t codepoint, float size) {
    auto it = advance_.find(codepoint);
    if (it == advance_.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info_.get(), GlyphIndex(codepoint), &advance, &bearing);
        it = advance_.emplace(codepoint, advance).first;
    }
    return static_cast<float>(it->second) * Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(info_.get(), GlyphIndex(left), GlyphIndex(right))) *
           Scale(size);
}

AtlasGlyph Font::Rasterize(uint32_t codepoint, int pixelSize) {
    FontAtlas& atlas = FontAtlas::Get();
    // The other face may have cleared the atlas since the last call, and the remembered places may
    // now hold its glyphs.
    if (rasterisedGeneration_ != atlas.generation()) {
        rasterised_.clear();
        rasterisedGeneration_ = atlas.generation();
    }
    // Size in the high 32 bits and codepoint in the low, so each size of a character has its own
    // entry.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    auto it = rasterised_.find(key);
    if (it != rasterised_.end()) return it->second;

    AtlasGlyph glyph;
    const int index = GlyphIndex(codepoint);
    const float scale = Scale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        glm::ivec2 at;
        bool placed = atlas.Allocate(w + 2 * kPadding, h + 2 * kPadding, at);
        if (!placed) {
            // Full: start again. Every font's cache goes with it, including this one's.
            atlas.Clear();
            rasterised_.clear();
            rasterisedGeneration_ = atlas.generation();
            // On an empty atlas this fails only when the padded glyph is wider or taller than 1024
            // texels.
            placed = atlas.Allocate(w + 2 * kPadding, h + 2 * kPadding, at);
        }
        if (placed) {
            glyph.atlasMin = at + glm::ivec2(kPadding);
            glyph.size = {w, h};
            // stb's box is y-down from the baseline: the ink's bottom edge is y1 below it.
            glyph.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
            // The atlas width is passed as the row stride, so the glyph's rows land inside the
            // larger image. Writing through Texel does not raise the version, hence the Touch that
            // follows.
            stbtt_MakeGlyphBitmap(info_.get(), atlas.Texel(glyph.atlasMin.x, glyph.atlasMin.y), w, h, FontAtlas::kSize,
                                  scale, scale, index);
            atlas.Touch();
        } else {
            Debug::LogError("A glyph of " + std::to_string(pixelSize) + " pixels does not fit the font atlas");
        }
    }
    // Glyphs without ink and glyphs that did not fit are remembered too, with size zero, so the
    // latter are not retried or logged again until the atlas is cleared.
    return rasterised_.emplace(key, glyph).first->second;
}
