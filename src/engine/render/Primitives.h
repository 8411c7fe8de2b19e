// Primitives: shared unit meshes the engine draws with and that tests and tools can use.
#pragma once

#include "engine/Mesh.h"

namespace Primitives {
// A 1 × 1 × 1 cube centred on the origin, flat faces, texture coordinates 0..1 on each face.
const MeshPtr& Cube();
// A 1 × 1 square in the XY plane centred on the origin, facing -Z (towards a camera with
// the default rotation), texture coordinates 0..1.
const MeshPtr& Quad();
}  // namespace Primitives
