// FractureTools: how the city's props are pre-cut. A flat part (a billboard's face, a pane, a
// facade panel, a low wall) is cut by the fracture generator through the pre-cutting tool and
// its fragments given the part's thickness; a long box (a sidewalk, a kerb) is cut into
// segments by the slicer. Each cut is made once per kind and size and kept (PreCut::Cached);
// every copy of the prop is arranged from the kept cut.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "buildings/Explodable.h"
#include "buildings/SidewalkSlicer.h"

class GameObject;
class PreCutProp;

struct FlatCut {
    glm::vec2 face{1.0f};  // width and height of the part's face, metres (its local x and y)
    float thickness = 0.1f;  // metres, along its local z
    Explodable::ShatterType type = Explodable::ShatterType::Voronoi;
    int extraPoints = 6;
    float health = 60.0f;  // a fragment's, on average
};

struct LongCut {
    SidewalkSlicer::Direction direction = SidewalkSlicer::Direction::X;
    float segmentLength = 7.0f;  // metres wanted
    float health = 100.0f;       // a segment's, on average
};

namespace FractureTools {
// `solid` is the flat part as built (a box of face × thickness with its collider, centred on
// its origin); it becomes the solid of a pre-cut prop of `kind`.
PreCutProp* PreCutFlat(GameObject& solid, const std::string& kind, const FlatCut& cut);
// `solid` is a box scaled to its size, unrotated in the world, cut along x or z.
PreCutProp* PreCutLong(GameObject& solid, const std::string& kind, const LongCut& cut);
}  // namespace FractureTools
