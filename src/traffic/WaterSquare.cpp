/*
 * Turns a side length and a grid spacing into one flat triangle mesh and gives it to the object's
 * mesh filter. The constructor stores the sizes and shifts the object by half the grid before it
 * calls GenerateMesh, which reads the object's height and lays the points from its corner towards
 * +x and +z.
 */
#include "traffic/WaterSquare.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/render/MeshFilter.h"

WaterSquare::WaterSquare(GameObject* waterSquareObj, float size_, float spacing_) {
    squareTransform = waterSquareObj->transform();
    size = size_;
    spacing = spacing_;
    terrainMeshFilter = waterSquareObj->GetComponent<MeshFilter>();
    const int n = static_cast<int>(size / spacing);  // truncated towards zero
    // A row of n cells needs n + 1 points: 800 / 25 gives 32 cells, 33 points a side and a half of
    // 400. A remainder is cut off, so a size of 810 also covers 800.
    width = n + 1;
    // Centres the grid on where the object was put. The object's own height is added once
    // more, as the sea has always done: only a sea placed at y = 0 ends where it was placed.
    const float half = static_cast<float>(n) * spacing / 2.0f;
    Transform* t = squareTransform.get();
    t->SetPosition(t->position() + glm::vec3(-half, t->position().y, -half));
    GenerateMesh();
}

void WaterSquare::GenerateMesh() {
    Transform* t = squareTransform.get();
    const float h = t->position().y;
    const auto w = static_cast<uint32_t>(width);
    std::vector<glm::vec3> vertices;
    vertices.reserve(static_cast<size_t>(w) * w);
    for (uint32_t r = 0; r < w; ++r)
        for (uint32_t c = 0; c < w; ++c)
            vertices.emplace_back(static_cast<float>(c) * spacing, h, static_cast<float>(r) * spacing);
    std::vector<uint32_t> triangles;
    // w is unsigned, so w - 1 would wrap to a huge count at w = 0.
    triangles.reserve(w > 0 ? static_cast<size_t>(w - 1) * (w - 1) * 6 : 0);
    for (uint32_t r = 1; r < w; ++r)
        for (uint32_t c = 1; c < w; ++c) {
            // Both triangles of a cell share a diagonal and are wound so that their normals point
            // up. With w = 33 the first cell gives 34, 1, 0 and 34, 0, 33.
            triangles.insert(triangles.end(), {r * w + c, (r - 1) * w + c, (r - 1) * w + c - 1});
            triangles.insert(triangles.end(), {r * w + c, (r - 1) * w + c - 1, r * w + c - 1});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->name = "Water Mesh";
    if (MeshFilter* filter = terrainMeshFilter.get()) {
        if (filter->mesh) filter->mesh->Clear();
        filter->mesh = std::move(mesh);
    }
}
