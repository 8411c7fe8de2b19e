/*
 * Stores outlines and builds one from a sprite's picture. FitToSprite gathers the outer corners of
 * the opaque pixels in local units, Hull wraps them in a convex polygon, Simplify trims that to
 * the corner limit, and SetPath stores it as path 0. AddFitted does this for a newly added
 * collider.
 */
#include "engine/outline/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Twice the signed area of the triangle o, a, b: positive when the turn from a to b is to the
// left. (0,0), (1,0), (0,1) gives 1.
float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Counter-clockwise convex hull (monotone chain), without collinear points.
PolygonCollider2D::Path Hull(std::vector<glm::vec2> points) {
    // The chain needs the points from left to right, and sorting also brings equal points together
    // for unique().
    std::sort(points.begin(), points.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3) return points;
    PolygonCollider2D::Path hull(points.size() * 2);
    size_t k = 0;
    // The lower side, left to right. A corner that turns right or runs straight on is dropped
    // before the next point is added.
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The upper side, back from the last point but one. `lower` keeps this pass from removing
    // corners of the finished lower side.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The second pass ends on the starting point again, so that repeat is cut off. Points all on
    // one line leave just their two ends.
    hull.resize(k - 1);
    return hull;
}

// Drops, one at a time, the corner whose removal loses the least area, until `maxPoints` remain.
void Simplify(PolygonCollider2D::Path& path, int maxPoints) {
    const size_t limit = static_cast<size_t>(std::max(3, maxPoints));
    while (path.size() > limit) {
        size_t best = 0;
        float bestLoss = INFINITY;
        // Losses are measured afresh each round, because removing a corner changes the triangles
        // of both its neighbours.
        for (size_t i = 0; i < path.size(); ++i) {
            const glm::vec2 prev = path[(i + path.size() - 1) % path.size()], next = path[(i + 1) % path.size()];
            const float loss = std::abs(Cross(prev, path[i], next));
            if (loss < bestLoss) bestLoss = loss, best = i;
        }
        path.erase(path.begin() + static_cast<std::ptrdiff_t>(best));
    }
}
}  // namespace

PolygonCollider2D* PolygonCollider2D::AddFitted(GameObject& object) {
    auto* collider = object.AddComponent<PolygonCollider2D>();
    // Without a SpriteRenderer, or with one that has no sprite, the collider is returned unfitted.
    if (const auto* renderer = object.GetComponent<SpriteRenderer>()) collider->FitToSprite(*renderer);
    return collider;
}

const PolygonCollider2D::Path& PolygonCollider2D::GetPath(int index) const {
    // Shared by all calls, so that a bad index can still return a reference.
    static const Path none;
    return index >= 0 && index < pathCount() ? paths_[static_cast<size_t>(index)] : none;
}

void PolygonCollider2D::SetPath(int index, Path points) {
    if (index < 0) return;
    // Skipped indices become empty paths: setting index 3 first makes pathCount() 4.
    if (index >= pathCount()) paths_.resize(static_cast<size_t>(index) + 1);
    paths_[static_cast<size_t>(index)] = std::move(points);
}

void PolygonCollider2D::FitToSprite(const SpriteRenderer& renderer, int maxPoints) {
    const Sprite* sprite = renderer.sprite.get();
    if (!sprite) return;
    const glm::vec2 size = sprite->size(), pivot = sprite->pivot();
    // A fraction of the sprite's rectangle (0..1 from its bottom-left) to local units.
    auto local = [&](float fx, float fy) {
        // Mirrors within the rectangle, 0.25 becoming 0.75, before the pivot is taken off.
        if (renderer.flipX) fx = 1.0f - fx;
        if (renderer.flipY) fy = 1.0f - fy;
        return glm::vec2((fx - pivot.x) * size.x, (fy - pivot.y) * size.y);
    };
    std::vector<glm::vec2> corners;
    const Texture* texture = sprite->texture().get();
    const glm::vec4 rect = sprite->rect();
    const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
    const int w = static_cast<int>(rect.z), h = static_cast<int>(rect.w);
    if (texture && !texture->pixels().empty() && w > 0 && h > 0) {
        // The outer corners of the first and last opaque pixel of each row are enough for the hull.
        for (int row = 0; row < h; ++row) {
            int first = -1, last = -1;
            for (int col = 0; col < w; ++col)
                if (texture->GetPixel(x0 + col, y0 + row).a > 0.0f) {
                    if (first < 0) first = col;
                    last = col;
                }
            if (first < 0) continue;
            const float top = 1.0f - static_cast<float>(row) / static_cast<float>(h);  // rows count from the top
            const float bottom = 1.0f - static_cast<float>(row + 1) / static_cast<float>(h);
            const float left = static_cast<float>(first) / static_cast<float>(w);
            // The +1 reaches the pixel's far edge: in a row 8 wide with opaque columns 2 to 5,
            // left is 0.25 and right 0.75.
            const float right = static_cast<float>(last + 1) / static_cast<float>(w);
            for (float fy : {top, bottom})
                for (float fx : {left, right}) corners.push_back(local(fx, fy));
        }
    }
    // A flip reverses the order of these corners, but Hull puts them counter-clockwise again.
    if (corners.empty()) corners = {local(0, 0), local(1, 0), local(1, 1), local(0, 1)};
    Path path = Hull(std::move(corners));
    Simplify(path, maxPoints);
    SetPath(0, std::move(path));
}
