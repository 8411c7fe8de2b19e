// RailTrack: the line a railway's trains run on, with the stretches whose rail bed has gone (a
// crater took the ground under them): a vehicle that reaches one leaves the line and falls
// free. Distances along the line ("along") are metres from its first point.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/geometry/Polyline.h"

namespace Train {

class RailTrack : public Component {
public:
    // The top of the rails, a few metres between points.
    Polyline line;

    float length() const { return line.length(); }
    glm::vec3 PointAt(float along) const { return line.PointAt(along); }
    glm::vec3 DirectionAt(float along) const { return line.DirectionAt(along); }
    float Nearest(glm::vec3 position, float hint = 0.0f, float window = -1.0f) const {
        return line.Nearest(position, hint, window);
    }

    // The rail bed between the two distances along the line has gone.
    void BreakStretch(float from, float to);
    bool IsBroken(float from, float to) const;
    const std::vector<glm::vec2>& brokenStretches() const { return broken_; }

private:
    std::vector<glm::vec2> broken_;  // (from, to)
};

}  // namespace Train
