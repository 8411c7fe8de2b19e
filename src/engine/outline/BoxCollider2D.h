// BoxCollider2D: a rectangle in its object's XY plane, in local units. The engine simulates
// nothing in 2D: the rectangle is an outline that tools read (the fracture generator cuts a
// flat prop along it).
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

class BoxCollider2D final : public BuiltinComponent {
public:
    glm::vec2 offset{0.0f};  // centre of the rectangle
    glm::vec2 size{1.0f};
};
