// GpuMesh: the GPU copy of a Mesh (interleaved vertices, indices, a vertex array), made on
// first draw and rebuilt when the mesh's version changes; plus the vertex and instance
// formats every mesh-layout draw uses. Copies of meshes nobody holds any more are dropped by
// GpuMeshes::Sweep.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Mesh.h"
#include "engine/render/Gl.h"
#include "engine/render/StreamBuffer.h"

// One vertex as the mesh layout reads it (attributes 0..3).
struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    uint8_t color[4];
};

// One instance (attributes 4..8): model matrix rows, tint, main texture scale and offset.
struct MeshInstance {
    glm::vec4 rows[3];
    glm::vec4 color;
    glm::vec4 uvST;

    static MeshInstance From(const glm::mat4& model, glm::vec4 color = glm::vec4(1.0f),
                             glm::vec4 uvST = glm::vec4(1, 1, 0, 0));
};

struct GpuMesh {
    struct Range {
        uint32_t first = 0;  // index of the first index
        uint32_t count = 0;
    };
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    std::vector<Range> subMeshes;
    uint32_t vertexCount = 0;
    uint64_t version = 0;
    uint64_t generation = 0;

    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();
    // Fills the buffers from the mesh (creating them in the live context when needed).
    void Upload(const Mesh& mesh);
    // Draws `instances` instances of a sub-mesh (-1: all of them) whose data starts at byte
    // `instanceOffset` of `instanceBuffer`.
    void Draw(int subMesh, GLuint instanceBuffer, size_t instanceOffset, int instances) const;
    size_t IndexSize() const { return indexType == GL_UNSIGNED_SHORT ? 2 : 4; }
};

// Points attributes 4..8 of the bound vertex array at instance data from `offset` bytes.
void BindMeshInstances(GLuint instanceBuffer, size_t offset);
// Sets up attributes 0..3 of the bound vertex array for GpuVertex data in `vertexBuffer`.
void BindMeshVertices(GLuint vertexBuffer);

namespace GpuMeshes {
// The GPU copy of `mesh`, up to date; null when GL is not ready or the mesh is empty.
GpuMesh* Get(const MeshPtr& mesh);
// Frees the copies of meshes that no longer exist.
void Sweep();
size_t count();
}  // namespace GpuMeshes

// Vertices and indices made during the frame (lines, UI quads), drawn in ranges. Indices
// count from the first vertex appended since the last Reset.
class GeometryStream {
public:
    GeometryStream() = default;
    GeometryStream(const GeometryStream&) = delete;
    GeometryStream& operator=(const GeometryStream&) = delete;
    ~GeometryStream();

    void Reset();
    uint32_t vertexCount() const { return static_cast<uint32_t>(vertices_.size() / sizeof(GpuVertex)); }
    uint32_t indexCount() const { return static_cast<uint32_t>(indices_.size() / sizeof(uint32_t)); }
    // Returns the index of the first appended vertex.
    uint32_t AddVertices(const GpuVertex* vertices, size_t count);
    void AddIndices(const uint32_t* indices, size_t count);
    // Draws `count` indices from index `first` as one instance at `instanceOffset` bytes of
    // `instanceBuffer`, uploading what was appended first.
    void Draw(uint32_t first, uint32_t count, GLuint instanceBuffer, size_t instanceOffset);

private:
    StreamBuffer vertices_{GL_ARRAY_BUFFER};
    StreamBuffer indices_{GL_ELEMENT_ARRAY_BUFFER};
    GLuint vao_ = 0;
    uint64_t generation_ = 0;
};

uint8_t ColorByte(float channel);
