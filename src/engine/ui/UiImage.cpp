/*
 * Appends an image's quads to the canvas mesh in the rect's local space; the draw list then moves
 * the vertices to world space. There are three outcomes: a plain quad with the full uv range when
 * there is no sprite, up to nine quads for a sliced sprite with a border, and otherwise one quad
 * showing the whole sprite. Without a rect nothing is added, and the draw list drops an element
 * that has no indices.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

void UiImage::Populate(UiMesh& mesh) {
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    Rect r = rect->rect();
    if (!sprite) {
        mesh.AddQuad(r.min(), r.max(), {0.0f, 0.0f}, {1.0f, 1.0f}, color);
        return;
    }
    const glm::vec4 uv = sprite->uvRect();
    const Rect uvRect = Rect::MinMax({uv.x, uv.y}, {uv.z, uv.w});
    const glm::vec4 border = sprite->border();
    // A Sliced sprite whose borders are all zero falls through to the single quad below, where
    // preserveAspect applies to it too.
    if (type == Type::Sliced && border != glm::vec4(0.0f)) {
        const glm::vec2 texture(sprite->texture()->width(), sprite->texture()->height());
        const glm::vec4 uvBorder = border / glm::vec4(texture, texture);
        // At 200 pixels per unit and a multiplier of 1 this is 0.5, so a 20 pixel border becomes
        // 10 units. The floor keeps a zero or negative multiplier from dividing by zero or turning
        // the borders inside out.
        const float unitsPerPixel = 100.0f / (sprite->pixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 1e-3f));
        AddSlicedQuads(mesh, r, border * unitsPerPixel, uvRect, uvBorder, color, fillCenter);
        return;
    }
    const glm::vec2 spriteSize(sprite->rect().z, sprite->rect().w);
    if (preserveAspect && spriteSize.x > 0.0f && spriteSize.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
        // The smaller ratio fits both ways: a 100 × 50 sprite in a 200 × 200 rect gets min(2, 4) =
        // 2 and is drawn 200 × 100.
        const float scale = std::min(r.width / spriteSize.x, r.height / spriteSize.y);
        const glm::vec2 size = spriteSize * scale;
        r = Rect::MinMax(r.center() - size * 0.5f, r.center() + size * 0.5f);
    }
    mesh.AddQuad(r.min(), r.max(), uvRect.min(), uvRect.max(), color);
}

void AddSlicedQuads(UiMesh& mesh, const Rect& rect, glm::vec4 border, const Rect& uv, glm::vec4 uvBorder,
                    glm::vec4 color, bool fillCenter) {
    // Shrink the borders of an axis together when they do not fit it.
    const float horizontal = border.x + border.z, vertical = border.y + border.w;
    if (horizontal > rect.width && horizontal > 0.0f) {
        // Borders of 30 and 10 in a rect 20 wide give k = 0.5, so 15 and 5, and the middle column
        // has no width left. The uv borders stay as they are, so corners are squeezed, not
        // cropped.
        const float k = std::max(rect.width, 0.0f) / horizontal;
        border.x *= k;
        border.z *= k;
    }
    if (vertical > rect.height && vertical > 0.0f) {
        const float k = std::max(rect.height, 0.0f) / vertical;
        border.y *= k;
        border.w *= k;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + border.x, rect.xMax() - border.z, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + border.y, rect.yMax() - border.w, rect.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + uvBorder.x, uv.xMax() - uvBorder.z, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + uvBorder.y, uv.yMax() - uvBorder.w, uv.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter) continue;
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;  // a border of width 0
            mesh.AddQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                         {us[column + 1], vs[row + 1]}, color);
        }
    }
}
