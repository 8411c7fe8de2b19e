#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.style == b.style && a.fontSize == b.fontSize && a.lineSpacing == b.lineSpacing &&
           a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow;
}
}  // namespace

TextSettings Text::Settings() const {
    TextSettings s;
    s.style = fontStyle;
    s.fontSize = static_cast<float>(fontSize);
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    return s;
}

const TextLayout& Text::layout() {
    const RectTransform* rect = rectTransform();
    const Rect r = rect ? rect->rect() : Rect{};
    const TextSettings settings = Settings();
    if (!laidOut_ || text != laidOutText_ || !(r == laidOutRect_) || !SameSettings(settings, laidOutSettings_)) {
        layout_ = LayoutText(text, settings, r);
        laidOutText_ = text;
        laidOutSettings_ = settings;
        laidOutRect_ = r;
        laidOut_ = true;
    }
    return layout_;
}

void Text::Populate(UiMesh& mesh) {
    Font* font = Font::Get(fontStyle);
    if (!font || fontSize <= 0) return;
    const TextLayout& laid = layout();
    // Rasterise at the size the glyphs cover on screen, so they are drawn texel for pixel.
    const Canvas* c = canvas();
    const float pixelsPerUnit = c ? c->scaleFactor() : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit)));
    const float unitsPerTexel = static_cast<float>(fontSize) / static_cast<float>(pixelSize);
    const float texel = 1.0f / static_cast<float>(FontAtlas::kSize);

    const size_t firstVertex = mesh.vertices.size(), firstIndex = mesh.indices.size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = FontAtlas::Get().generation();
        for (const PlacedCharacter& placed : laid.characters) {
            const AtlasGlyph g = font->Rasterize(placed.codepoint, pixelSize);
            if (g.size.x == 0) continue;
            const glm::vec2 min = placed.pen + g.offset * unitsPerTexel;
            const glm::vec2 max = min + glm::vec2(g.size) * unitsPerTexel;
            // Atlas rows run downwards: the ink's bottom edge is its last row.
            const glm::vec2 uvMin(g.atlasMin.x * texel, (g.atlasMin.y + g.size.y) * texel);
            const glm::vec2 uvMax((g.atlasMin.x + g.size.x) * texel, g.atlasMin.y * texel);
            mesh.AddQuad(min, max, uvMin, uvMax, color);
        }
        if (FontAtlas::Get().generation() == generation) return;
        // The atlas filled up and was emptied while placing this label: place it again.
        mesh.vertices.resize(firstVertex);
        mesh.indices.resize(firstIndex);
    }
}
