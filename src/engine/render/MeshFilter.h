// MeshFilter: holds the mesh that the MeshRenderer on the same object draws.
#pragma once

#include "engine/Component.h"
#include "engine/Mesh.h"

class MeshFilter final : public BuiltinComponent {
public:
    MeshPtr mesh;

    MeshFilter() = default;
    explicit MeshFilter(MeshPtr m) : mesh(std::move(m)) {}
};
