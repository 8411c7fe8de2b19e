// Mesh: vertices, normals, tangents, texture coordinates and triangles (one list per material
// slot), with bounds. Front faces wind counter-clockwise seen from outside, so that
// cross(b - a, c - a) points out. Meshes are shared assets held by std::shared_ptr.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Bounds.h"

class Mesh {
public:
    std::string name;

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec4>& tangents() const { return tangents_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    void SetVertices(std::vector<glm::vec3> v);
    void SetNormals(std::vector<glm::vec3> n);
    void SetTangents(std::vector<glm::vec4> t);
    void SetUV(std::vector<glm::vec2> uv);
    void SetColors(std::vector<glm::vec4> c);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Indices into vertices, three per triangle.
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    void SetTriangles(std::vector<uint32_t> triangles, int subMesh = 0);
    // All sub-meshes' triangles in one list.
    std::vector<uint32_t> AllTriangles() const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    void RecalculateNormals();
    void RecalculateTangents();
    void Clear();

    // Grows with every change, so that GPU buffers and collision shapes know to rebuild.
    uint64_t version() const { return version_; }

private:
    void Changed() { ++version_; }

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> tangents_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;
