/*
 * Builds the Bullet shape of a mesh: a convex hull when the collider is marked convex or belongs
 * to a body, an exact triangle surface otherwise, and an empty shape when there is no geometry.
 * The setters only store the new value and report it through ShapeChanged; CreateShape does the
 * building. For a triangle surface it also hands back, through meshData, the arrays the shape
 * reads from, which have to live as long as the shape.
 */
#include "engine/physics/MeshCollider.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Rigidbody.h"

namespace {
// The triangles of a non-convex mesh, owned next to the Bullet interface that points into them.
struct TriangleData : btTriangleIndexVertexArray {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
};
}  // namespace

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
    sharedMesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(glm::vec3 scale,
                                                            std::unique_ptr<btStridingMeshInterface>& meshData) {
    const std::vector<glm::vec3> empty;
    const std::vector<glm::vec3>& vertices = sharedMesh_ ? sharedMesh_->vertices() : empty;
    // Recorded before the early return, so that ShapeOutdated compares against this decision even
    // when the mesh is empty.
    builtConvex_ = convex_ || attachedRigidbody();
    if (vertices.empty()) return std::make_unique<Counted<btEmptyShape>>();
    // Bodies move their colliders as one compound, whose parts must be convex.
    const bool convex = builtConvex_;
    if (convex) {
        if (!convex_ && !attachedRigidbody()->isKinematic())
            Debug::LogError("MeshCollider '" + gameObject()->name() +
                            "': a non-convex mesh cannot move with a dynamic Rigidbody; its convex hull is used");
        auto hull = std::make_unique<Counted<btConvexHullShape>>();
        // The scale is baked into the points; passing false puts off the bounding box, which is
        // computed once after the loop.
        for (glm::vec3 v : vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        hull->setMargin(0.01f);  // metres added around the hull; small, so that stacks sit flush
        return hull;
    }
    std::vector<uint32_t> triangles = sharedMesh_->AllTriangles();
    if (triangles.size() < 3) return std::make_unique<Counted<btEmptyShape>>();
    auto data = std::make_unique<Counted<TriangleData>>();
    data->vertices.reserve(vertices.size() * 3);
    for (glm::vec3 v : vertices) {
        const glm::vec3 s = v * scale;
        data->vertices.insert(data->vertices.end(), {s.x, s.y, s.z});
    }
    // An incomplete last triangle is dropped: of 8 indices, 8 % 3 = 2 are cut and 6 remain, two
    // triangles.
    data->indices.assign(triangles.begin(), triangles.end() - triangles.size() % 3);
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    // The raw pointers are taken only now that both vectors are full, since growing one would move
    // its storage.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = 3 * sizeof(btScalar);
    data->addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<Counted<btBvhTriangleMeshShape>>(data.get(), true);
    meshData = std::move(data);
    return shape;
}
