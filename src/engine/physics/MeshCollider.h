// MeshCollider: the shape of a mesh. Convex ones (the hull of the vertices) may move with a
// dynamic body; non-convex ones are exact triangle surfaces for static and kinematic geometry.
// The shape is taken from the mesh when it is assigned or the collider enters the simulation:
// assign the mesh again after editing it.
#pragma once

#include "engine/Mesh.h"
#include "engine/physics/Collider.h"

class MeshCollider final : public Collider {
public:
    const MeshPtr& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(MeshPtr mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale,
                                                  std::unique_ptr<btStridingMeshInterface>& meshData) override;
    bool ShapeOutdated() const override { return builtConvex_ != (convex_ || attachedRigidbody() != nullptr); }

private:
    MeshPtr sharedMesh_;
    bool convex_ = false;
    bool builtConvex_ = false;
};
