// Painter: anti-aliased vector drawing into an Image, for the game's icons, reticles and UI
// frames. Shapes are filled by signed distance, so edges are smooth at any size. Coordinates
// are pixels with (0, 0) at the top-left corner of the image.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "content/art/Image.h"

// A colour at a point: solid colours and gradients are both paints.
using Paint = std::function<glm::vec4(glm::vec2 point)>;

namespace Paints {
Paint Solid(glm::vec4 color);
Paint Linear(glm::vec2 from, glm::vec4 fromColor, glm::vec2 to, glm::vec4 toColor);
Paint Radial(glm::vec2 center, float radius, glm::vec4 inner, glm::vec4 outer);
}  // namespace Paints

class Painter {
public:
    explicit Painter(Image& target) : image_(target) {}

    void Circle(glm::vec2 center, float radius, const Paint& paint);
    void Ring(glm::vec2 center, float radius, float thickness, const Paint& paint);
    // An arc of a ring from startDeg to endDeg (0 = right, counter-clockwise on screen).
    void Arc(glm::vec2 center, float radius, float thickness, float startDeg, float endDeg, const Paint& paint);
    void RoundRect(glm::vec2 min, glm::vec2 max, float cornerRadius, const Paint& paint);
    void RoundRectOutline(glm::vec2 min, glm::vec2 max, float cornerRadius, float thickness, const Paint& paint);
    void Line(glm::vec2 a, glm::vec2 b, float thickness, const Paint& paint);  // round caps
    void Polygon(const std::vector<glm::vec2>& points, const Paint& paint);    // any simple polygon
    void Ellipse(glm::vec2 center, glm::vec2 radii, const Paint& paint);
    // A five-pointed star.
    void Star(glm::vec2 center, float outerRadius, float innerRadius, float rotationDeg, const Paint& paint);

    // Fills by a signed distance function (negative inside), over the pixels of `bounds`.
    void Fill(glm::vec2 boundsMin, glm::vec2 boundsMax, const std::function<float(glm::vec2)>& distance,
              const Paint& paint);

private:
    Image& image_;
};
