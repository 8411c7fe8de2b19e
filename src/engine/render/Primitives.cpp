#include "engine/render/Primitives.h"

#include <vector>

namespace Primitives {

const MeshPtr& Cube() {
    static const MeshPtr cube = [] {
        std::vector<glm::vec3> vertices, normals;
        std::vector<glm::vec2> uv;
        std::vector<uint32_t> triangles;
        // Each face: its normal n and an axis u across it; w = n x u, so that cross(u, w) = n
        // and the triangles wind the engine's way (cross(b - a, c - a) points out).
        const glm::vec3 faces[6][2] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                                       {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}}};
        for (const auto& [n, u] : faces) {
            const glm::vec3 w = glm::cross(n, u);
            const uint32_t base = static_cast<uint32_t>(vertices.size());
            for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                vertices.push_back((n + u * c.x + w * c.y) * 0.5f);
                normals.push_back(n);
                uv.push_back(c * 0.5f + 0.5f);
            }
            triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Cube";
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetUV(uv);
        mesh->SetTriangles(triangles);
        return mesh;
    }();
    return cube;
}

const MeshPtr& Quad() {
    static const MeshPtr quad = [] {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "Quad";
        mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        mesh->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
        mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // Facing -Z: cross(b - a, c - a) points to -Z.
        mesh->SetTriangles({0, 2, 1, 0, 3, 2});
        return mesh;
    }();
    return quad;
}

}  // namespace Primitives
