// WaterEndlessSquare: the sea of a coastal city. On its first frame it lays one static square
// of water around itself, drawn with the sea material.
#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

class WaterEndlessSquare : public Component {
public:
    MaterialPtr seaMat;
    float squareWidth = 800.0f;           // side of the water square, world units
    float outerSquareResolution = 25.0f;  // grid spacing, world units

    void Start() override { CreateEndlessSea(); }
    void CreateEndlessSea();
    void AddWaterPlane(float xCoord, float zCoord, float yPos, float width, float spacing);
};
