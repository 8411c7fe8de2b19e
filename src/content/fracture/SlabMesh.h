// SlabMesh: gives a flat fragment (a face in its XY plane, facing -Z) a thickness, so that
// shards of a board, a pane or a wall show their edges: the face in front, its mirror behind
// and a strip of sides around its outline.
#pragma once

#include "engine/Mesh.h"

// A new mesh: `face` moved to z = -thickness / 2, its back at +thickness / 2, and the sides.
MeshPtr SlabFromFace(const Mesh& face, float thickness);
