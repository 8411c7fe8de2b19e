#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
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

Texture* Text::mainTexture() const { return FontAtlas::Get().texture(); }

Text::PixelGrid Text::ScreenGrid(float pixelsPerUnit) const {
    PixelGrid grid;
    const Canvas* c = canvas();
    if (!c) return grid;
    const Transform* t = transform();
    const glm::vec2 origin(c->WorldToScreenPoint(t->TransformPoint({0, 0, 0})));
    const glm::vec2 x = glm::vec2(c->WorldToScreenPoint(t->TransformPoint({1, 0, 0}))) - origin;
    const glm::vec2 y = glm::vec2(c->WorldToScreenPoint(t->TransformPoint({0, 1, 0}))) - origin;
    // Flat on the screen, unturned, at the scale the glyphs were rasterised for.
    const float k = x.x, tolerance = 1e-3f * pixelsPerUnit;
    if (std::abs(x.y) > tolerance || std::abs(y.x) > tolerance || std::abs(y.y - k) > tolerance ||
        std::abs(k - pixelsPerUnit) > tolerance)
        return grid;
    grid.aligned = true;
    grid.origin = origin;
    grid.pixelsPerUnit = k;
    return grid;
}

void Text::Populate(UiMesh& mesh) {
    Font* font = Font::Get(fontStyle);
    if (!font || fontSize <= 0) return;
    const TextLayout& laid = layout();
    // Rasterise at the size the glyphs cover on screen at rest. A label being scaled (popping
    // in) stretches those glyphs rather than filling the atlas with every size on the way.
    const Canvas* c = canvas();
    const float pixelsPerUnit = c ? c->scaleFactor() : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit)));
    // A label lying flat on the screen at rest puts each glyph on whole pixels, texel for
    // pixel, so that small writing stays sharp; otherwise the glyphs go where the layout says.
    const PixelGrid grid = ScreenGrid(pixelsPerUnit);
    const float unitsPerTexel = grid.aligned ? 1.0f / grid.pixelsPerUnit : static_cast<float>(fontSize) / static_cast<float>(pixelSize);
    const float texel = 1.0f / static_cast<float>(FontAtlas::kSize);

    const size_t firstVertex = mesh.vertices.size(), firstIndex = mesh.indices.size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint64_t generation = FontAtlas::Get().generation();
        for (const PlacedCharacter& placed : laid.characters) {
            const AtlasGlyph g = font->Rasterize(placed.codepoint, pixelSize);
            if (g.size.x == 0) continue;
            glm::vec2 pen = placed.pen;
            if (grid.aligned) pen = (glm::round(grid.origin + pen * grid.pixelsPerUnit) - grid.origin) / grid.pixelsPerUnit;
            const glm::vec2 min = pen + g.offset * unitsPerTexel;
            const glm::vec2 max = min + glm::vec2(g.size) * unitsPerTexel;
            // The atlas texture keeps texel row 0 at the top (v = 1).
            const glm::vec2 uvMin(g.atlasMin.x * texel, 1.0f - (g.atlasMin.y + g.size.y) * texel);
            const glm::vec2 uvMax((g.atlasMin.x + g.size.x) * texel, 1.0f - g.atlasMin.y * texel);
            mesh.AddQuad(min, max, uvMin, uvMax, color);
        }
        if (FontAtlas::Get().generation() == generation) return;
        // The atlas filled up and was emptied while placing this label: place it again.
        mesh.vertices.resize(firstVertex);
        mesh.indices.resize(firstIndex);
    }
}
