// WaterSquare: builds a flat square grid of water on a given object, centred where the object
// was placed. Not a component: it does its work when constructed.
#pragma once

#include <cstdint>

#include "engine/Ref.h"

class GameObject;
class MeshFilter;
class Transform;

class WaterSquare {
public:
    Ref<Transform> squareTransform;
    Ref<MeshFilter> terrainMeshFilter;
    float size = 0.0f;     // side length, world units
    float spacing = 0.0f;  // distance between neighbouring grid points
    int32_t width = 0;     // grid points per side

    WaterSquare(GameObject* waterSquareObj, float size, float spacing);
    void GenerateMesh();
};
