/*
 * Collects vertices and triangle indices from simple shapes and packs them into one mesh. Each
 * shape passes its points through Vertex, which applies the matrix and colour set at that moment,
 * so SetTransform and SetColor affect only what is added afterwards. Build copies the collected
 * data and leaves the builder as it was; nothing empties it, so an unrelated mesh needs a new
 * builder. Of the ready-made shapes, the cube and the quad are shared, while the sphere and the
 * cylinder are made anew on each call.
 */
#include "content/art/MeshBuilder.h"

#include <cmath>

namespace {
constexpr float kTau = 6.28318530717959f;
}

void MeshBuilder::SetTransform(const glm::mat4& matrix) {
    matrix_ = matrix;
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling:
    // stretching x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0). The matrix must be
    // invertible, so no axis may be scaled to zero.
    normalMatrix_ = glm::transpose(glm::inverse(glm::mat3(matrix)));
}

// The four arrays grow together, because one index addresses all of them. A push to only one would
// shift the attributes of every later vertex.
uint32_t MeshBuilder::Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    vertices_.push_back(glm::vec3(matrix_ * glm::vec4(position, 1.0f)));
    normals_.push_back(glm::normalize(normalMatrix_ * normal));
    uv_.push_back(uv);
    colors_.push_back(color_);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uvSize) {
    // The normal comes from a, b and c alone, so d should lie in their plane, and those three must
    // not be on one line. Each quad has its own four vertices, which keeps edges between faces
    // sharp.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const glm::vec2 s = uvSize * uvScale_;
    const uint32_t ia = Vertex(a, n, {0, 0}), ib = Vertex(b, n, {s.x, 0}), ic = Vertex(c, n, {s.x, s.y}),
                   id = Vertex(d, n, {0, s.y});
    triangles_.insert(triangles_.end(), {ia, ib, ic, ia, ic, id});
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // These texture coordinates are fixed and ignore uvScale_.
    const uint32_t ia = Vertex(a, n, {0, 0}), ib = Vertex(b, n, {1, 0}), ic = Vertex(c, n, {0, 1});
    triangles_.insert(triangles_.end(), {ia, ib, ic});
}

void MeshBuilder::Box(glm::vec3 lo, glm::vec3 hi) {
    // `lo` must be the smaller corner on each axis; swapping a single axis would turn the faces
    // inside out.
    const glm::vec3 s = hi - lo;
    // Each face counter-clockwise seen from outside.
    Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {s.x, s.y});  // +z
    Quad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {s.x, s.y});  // -z
    Quad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {s.z, s.y});  // +x
    Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {s.z, s.y});  // -x
    Quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {s.x, s.z});  // +y
    Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {s.x, s.z});  // -y
}

void MeshBuilder::Cylinder(float radius, float height, int segments, bool caps) {
    const float circumference = kTau * radius;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The angle runs from +z towards +x, which makes b0, b1, t1 counter-clockwise seen from
        // outside.
        const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const float u0 = circumference * static_cast<float>(i) / static_cast<float>(segments) * uvScale_;
        const float u1 = circumference * static_cast<float>(i + 1) / static_cast<float>(segments) * uvScale_;
        // Side normals point straight out from the axis, so the wall shades as round. The caps
        // need vertices of their own with vertical normals; with caps, each segment adds 10
        // vertices, or 160 for 16 segments.
        const uint32_t b0 = Vertex(d0 * radius, d0, {u0, 0}), b1 = Vertex(d1 * radius, d1, {u1, 0});
        const uint32_t t1 = Vertex(d1 * radius + glm::vec3(0, height, 0), d1, {u1, height * uvScale_});
        const uint32_t t0 = Vertex(d0 * radius + glm::vec3(0, height, 0), d0, {u0, height * uvScale_});
        triangles_.insert(triangles_.end(), {b0, b1, t1, b0, t1, t0});
        if (!caps) continue;
        const uint32_t top = Vertex({0, height, 0}, {0, 1, 0}, {0.5f, 0.5f});
        const uint32_t ta = Vertex(d0 * radius + glm::vec3(0, height, 0), {0, 1, 0}, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f});
        const uint32_t tb = Vertex(d1 * radius + glm::vec3(0, height, 0), {0, 1, 0}, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f});
        triangles_.insert(triangles_.end(), {top, ta, tb});
        const uint32_t bottom = Vertex({0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f});
        const uint32_t ba = Vertex(d0 * radius, {0, -1, 0}, {0.5f + d0.x * 0.5f, 0.5f + d0.z * 0.5f});
        const uint32_t bb = Vertex(d1 * radius, {0, -1, 0}, {0.5f + d1.x * 0.5f, 0.5f + d1.z * 0.5f});
        // The rim points are swapped compared with the top cap so that this face looks down.
        triangles_.insert(triangles_.end(), {bottom, bb, ba});
    }
}

void MeshBuilder::Cone(float radius, float height, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius);
        const glm::vec3 p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        const glm::vec3 apex(0, height, 0);
        // Triangle gives each side one flat normal, so a cone shows facets where a cylinder's wall
        // looks smooth.
        Triangle(p0, p1, apex);
        Triangle({0, 0, 0}, p1, p0);
    }
}

void MeshBuilder::Sphere(float radius, int rings, int segments) {
    // Taken before adding anything, so that the indices below stay right when the builder already
    // holds other shapes.
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        // One extra column repeats the first position, so the texture can end at u = 1 instead of
        // running back to 0 across the last segment. 12 rings and 16 segments make 13 × 17 = 221
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            const float azimuth = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::sin(polar) * std::sin(azimuth), std::cos(polar), std::sin(polar) * std::cos(azimuth));
            Vertex(n * radius, n,
                   {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            const uint32_t b = a + stride;
            // The rings at the poles collapse to a point: leave out the triangles that would be empty.
            if (r != 0) triangles_.insert(triangles_.end(), {a, b, a + 1});
            // With both poles trimmed, 12 rings and 16 segments give 352 triangles instead of 384.
            if (r != rings - 1) triangles_.insert(triangles_.end(), {a + 1, b, b + 1});
        }
}

void MeshBuilder::Grid(float size, int cells) {
    const float step = size / static_cast<float>(cells);
    const float origin = -size * 0.5f;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const float x0 = origin + step * static_cast<float>(x), z0 = origin + step * static_cast<float>(z);
            // This corner order makes the cells face up. Texture coordinates restart at 0 in each
            // cell, so a repeating texture joins across cells only if step times uvScale_ is a
            // whole number.
            Quad({x0, 0, z0}, {x0, 0, z0 + step}, {x0 + step, 0, z0 + step}, {x0 + step, 0, z0}, {step, step});
        }
}

void MeshBuilder::Append(const Mesh& mesh) {
    // Indices of the added mesh count from its own first vertex and must be shifted: after one
    // box, which has 24 vertices, its index 3 becomes 27.
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    const auto& v = mesh.vertices();
    for (size_t i = 0; i < v.size(); ++i) {
        // A mesh with missing or short attribute arrays gets an upward normal and zero texture
        // coordinates, so the builder's arrays stay equally long.
        const glm::vec3 n = i < mesh.normals().size() ? mesh.normals()[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < mesh.uv().size() ? mesh.uv()[i] : glm::vec2(0);
        Vertex(v[i], n, uv);
        // Vertex has already stored the builder's colour; a mesh with colours of its own has them
        // tinted by it instead.
        if (i < mesh.colors().size()) colors_.back() = mesh.colors()[i] * color_;
    }
    for (uint32_t index : mesh.AllTriangles()) triangles_.push_back(base + index);
}

MeshPtr MeshBuilder::Build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetUV(uv_);
    mesh->SetColors(colors_);
    mesh->SetTriangles(triangles_);
    // Comes last because tangents are worked out from the positions, normals, texture coordinates
    // and triangles set above.
    mesh->RecalculateTangents();
    return mesh;
}

namespace Shapes {
MeshPtr Cube() {
    // Every caller gets this same mesh, so altering it would alter all users' cubes.
    static MeshPtr cube = [] {
        MeshBuilder b;
        b.Box(glm::vec3(-0.5f), glm::vec3(0.5f));
        return b.Build("Cube");
    }();
    return cube;
}

MeshPtr Sphere(int rings, int segments) {
    MeshBuilder b;
    b.Sphere(0.5f, rings, segments);
    return b.Build("Sphere");
}

MeshPtr Quad() {
    static MeshPtr quad = [] {
        MeshBuilder b;
        // Starting at +x makes the corners counter-clockwise seen from -z; u therefore grows
        // towards -x.
        b.Quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0});
        return b.Build("Quad");
    }();
    return quad;
}

MeshPtr Cylinder(int segments) {
    MeshBuilder b;
    b.Cylinder(0.5f, 1.0f, segments);
    return b.Build("Cylinder");
}
}  // namespace Shapes
