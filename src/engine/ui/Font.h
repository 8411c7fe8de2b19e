// Font: the DejaVu Sans faces the UI writes with, measured and rasterised with stb_truetype
// into one shared 8-bit coverage atlas, drawn from as a texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

struct stbtt_fontinfo;
class Texture;

enum class FontStyle { Normal, Bold };

// The glyph atlas: filled on demand with a simple shelf packer. When it is full it is cleared
// and its generation grows; whoever keeps glyph places must then ask again.
class FontAtlas {
public:
    static constexpr int kSize = 1024;  // texels per side
    static FontAtlas& Get();

    int size() const { return kSize; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // row 0 first (v = 0)
    uint64_t version() const { return version_; }        // grows whenever a texel changes
    uint64_t generation() const { return generation_; }  // grows whenever the atlas is emptied

    // A free w × h block; false when the atlas has no room left.
    bool Allocate(int w, int h, glm::ivec2& at);
    uint8_t* Texel(int x, int y) { return &pixels_[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)]; }
    void Touch() { ++version_; }
    void Clear();
    // The atlas as an Alpha8 texture (row 0 at the top, so texel row y is at v = 1 − y ÷ size),
    // given the texels changed since the last call.
    Texture* texture();

private:
    FontAtlas();
    std::vector<uint8_t> pixels_;
    std::shared_ptr<Texture> texture_;
    uint64_t textureVersion_ = 0;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
    uint64_t version_ = 1, generation_ = 1;
};

// A glyph's ink in the atlas and where it sits relative to the pen on the baseline, in pixels
// of the size it was rasterised for (x right, y up).
struct AtlasGlyph {
    glm::ivec2 atlasMin{0};  // texel of the ink's top-left corner
    glm::ivec2 size{0};      // ink size in texels; zero for a glyph without ink (a space)
    glm::vec2 offset{0.0f};  // ink's lower-left corner relative to the pen
};

class Font {
public:
    // The face, loaded once; null (with the reason logged) when the font file is missing.
    static Font* Get(FontStyle style);
    ~Font();

    // Vertical metrics for an em of `size` units: ascent above the baseline (positive),
    // descent below it (negative) and the extra gap between lines.
    float Ascent(float size) const { return static_cast<float>(ascent_) * Scale(size); }
    float Descent(float size) const { return static_cast<float>(descent_) * Scale(size); }
    float LineGap(float size) const { return static_cast<float>(lineGap_) * Scale(size); }
    float Advance(uint32_t codepoint, float size);
    float Kerning(uint32_t left, uint32_t right, float size);
    bool HasGlyph(uint32_t codepoint);

    // The glyph rasterised for an em of `pixelSize` pixels, put into the atlas on first use.
    AtlasGlyph Rasterize(uint32_t codepoint, int pixelSize);

private:
    Font() = default;
    bool Load(const std::string& path);
    float Scale(float size) const;
    int GlyphIndex(uint32_t codepoint);

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    float unitsPerEm_ = 2048.0f;
    std::unordered_map<uint32_t, int> glyphIndex_;
    std::unordered_map<uint32_t, int> advance_;  // font units
    std::unordered_map<uint64_t, AtlasGlyph> rasterised_;
    uint64_t rasterisedGeneration_ = 0;
};
