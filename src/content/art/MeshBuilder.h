// MeshBuilder: puts meshes together from boxes, cylinders, spheres and quads, each placed by
// a matrix, so that content can build props and building pieces as single meshes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Mesh.h"

class MeshBuilder {
public:
    // Shapes are added in the builder's current space (see SetTransform) and vertex colour.
    void SetTransform(const glm::mat4& matrix);
    void SetColor(glm::vec4 color) { color_ = color; }
    // Texture coordinates are the face's size in world units times this (1 = one tile per unit).
    void SetUVScale(float scale) { uvScale_ = scale; }

    // A quad a-b-c-d, counter-clockwise seen from its front.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvSize = {1, 1});
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    // A box between two corners with flat faces.
    void Box(glm::vec3 min, glm::vec3 max);
    void BoxCentered(glm::vec3 center, glm::vec3 size) { Box(center - size * 0.5f, center + size * 0.5f); }
    // An upright cylinder standing on y = 0 (caps included when asked).
    void Cylinder(float radius, float height, int segments, bool caps = true);
    void Cone(float radius, float height, int segments);
    void Sphere(float radius, int rings, int segments);
    // A flat grid on y = 0 of the given size, centred on the origin, `cells` squares per side.
    void Grid(float size, int cells);
    // Another builder's geometry, placed by the current transform.
    void Append(const Mesh& mesh);

    bool empty() const { return vertices_.empty(); }
    size_t vertexCount() const { return vertices_.size(); }
    MeshPtr Build(const std::string& name) const;

private:
    uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);

    glm::mat4 matrix_{1.0f};
    glm::mat3 normalMatrix_{1.0f};
    glm::vec4 color_{1.0f};
    float uvScale_ = 1.0f;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<uint32_t> triangles_;
};

namespace Shapes {
MeshPtr Cube();                       // unit cube centred on the origin
MeshPtr Sphere(int rings = 12, int segments = 16);  // unit diameter
MeshPtr Quad();                       // unit quad in the x-y plane facing -z (towards a default camera)
MeshPtr Cylinder(int segments = 16);  // unit diameter, unit height, base at y = 0
}  // namespace Shapes
