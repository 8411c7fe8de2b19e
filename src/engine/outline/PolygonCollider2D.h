// PolygonCollider2D: closed outlines (paths) in its object's XY plane, in local units. Like
// BoxCollider2D it is an outline for tools, not a simulated shape.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

class GameObject;
class SpriteRenderer;

class PolygonCollider2D final : public BuiltinComponent {
public:
    using Path = std::vector<glm::vec2>;

    // Adds one to `object`, fitted to the sprite its SpriteRenderer draws when it has one.
    static PolygonCollider2D* AddFitted(GameObject& object);

    int pathCount() const { return static_cast<int>(paths_.size()); }
    // An empty path for an index past the last one.
    const Path& GetPath(int index) const;
    // Grows the path list as needed.
    void SetPath(int index, Path points);

    // Path 0 becomes the outline of the sprite's opaque pixels (their convex hull, with at
    // most `maxPoints` corners), in the units and place the renderer draws it; the sprite's
    // rectangle when its picture has no pixels on the CPU or none opaque.
    void FitToSprite(const SpriteRenderer& renderer, int maxPoints = 12);

private:
    std::vector<Path> paths_;
};
