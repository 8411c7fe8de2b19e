// DrawList: what one view (a camera, a shadow map, a UI pass) draws this frame, collected
// from the renderables that passed culling, then sorted and drawn in batches. Opaque items
// are ordered by shader and batch so that equal mesh + material pairs become one instanced
// draw; transparent items are ordered by queue, sorting order and distance, back to front,
// and neighbours that can share a draw still do.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Mesh.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Material.h"

class Camera;
class Renderable;
class StreamBuffer;
class GeometryStream;

// Figures of the last frame (or of a pass), for the state dump and the benchmarks.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // mesh, sprite and terrain chunk instances drawn
    int particles = 0;  // particles drawn
    int triangles = 0;
    int shadowDrawCalls = 0;
    // Milliseconds of CPU work before GL calls: culling, collecting, sorting, packing.
    double prepareMs = 0.0;
};

// Where a pass looks from.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    bool orthographic = false;
    glm::vec2 targetSize{1.0f};  // pixels of the whole target (the screen or a texture)
    Frustum frustum;
    int cullingMask = -1;
    bool shadowPass = false;  // depth from the sun: only shadow casters, materials ignored

    static RenderView FromCamera(const Camera& camera);
    // A view of pixel coordinates: x right, y up from the bottom-left corner, looking along +z
    // (depth from z = -1000 to 1000).
    static RenderView Pixels(glm::vec2 size);
};

// What a draw item is, for the figures.
enum class DrawKind : uint8_t { Mesh, Particles, Terrain, Geometry };

struct DrawItem {
    DrawKind kind = DrawKind::Mesh;
    int queue = 0;
    int sortingOrder = 0;
    float distance = 0.0f;  // from the view, for transparent ordering
    uint32_t sequence = 0;  // collection order, keeps sorting stable
    uint64_t group = 0;     // items with equal groups, side by side, share one draw
    const Material* material = nullptr;
    Texture* mainTexture = nullptr;  // replaces the material's "_MainTex" (sprites)
    // Mesh draws.
    const MeshPtr* mesh = nullptr;
    int subMesh = 0;
    uint32_t instance = 0;  // index into the list's instances
    // Custom draws (particles, lines, terrain): the renderable draws itself.
    Renderable* custom = nullptr;
    int tag = 0;
    bool joins = false;  // side by side with equal groups, one draw takes them all
    // Filled while preparing: where the draw's data went.
    size_t offset = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t trianglesEach = 0;  // custom instanced draws: triangles an instance
    uint32_t stride = 0;         // joined draws: bytes an instance takes in its stream
};

// What a custom draw works with.
struct DrawContext {
    const RenderView& view;
    StreamBuffer& meshInstances;      // MeshInstance records
    StreamBuffer& particleInstances;  // particle records
    StreamBuffer& terrainInstances;   // terrain chunk records
    GeometryStream& geometry;         // generated vertices
    RenderStats& stats;
};

// Sets blending, depth and culling as the shader asks.
void ApplyRenderState(const Shader& shader);

class DrawList {
public:
    void Reset(const RenderView& view);
    const RenderView& view() const { return view_; }

    // A sub-mesh drawn with a material at `model`. tint multiplies the material colour.
    // owner (may be null) gives the sorting order and the distance.
    void AddMesh(Renderable* owner, const MeshPtr& mesh, int subMesh, const Material& material,
                 const glm::mat4& model, glm::vec4 tint = glm::vec4(1.0f), Texture* mainTexture = nullptr,
                 const glm::vec4* uvST = nullptr);
    // The same at the owner's own world matrix (the common case, kept cheap).
    void AddMesh(Renderable& owner, const MeshPtr& mesh, int subMesh, const Material& material);
    // A draw the renderable makes itself (Renderable::Prepare/Draw), ordered like a mesh draw.
    void AddCustom(Renderable& owner, const Material& material, DrawKind kind, int tag = 0);
    // A custom draw that joins its neighbours of the same kind, material and `look` (what
    // else its Draw sets): their Prepare calls append `count` instances of `stride` bytes each
    // to one stream, one after the other, and the first one's Draw draws them all. Hundreds
    // of small particle systems of one effect cost one draw call this way.
    void AddJoinedCustom(Renderable& owner, const Material& material, DrawKind kind, uint64_t look);

    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    const std::vector<DrawItem>& items() const { return items_; }

    // Sorts, uploads and draws everything: the opaque queues, then `between` (the sky), then
    // the transparent queues (calling `beforeGrab` once before the first item that reads a
    // copy of the screen).
    void Draw(DrawContext& context, const std::function<void()>& between = {},
              const std::function<void()>& beforeGrab = {});
    // The first half of Draw without GL: sorts, batches and packs, and counts the draws it
    // would make into the context's figures.
    void Prepare(DrawContext& context);

private:
    DrawItem& NewMeshItem(Renderable* owner, const MeshPtr& mesh, int subMesh, const Material& material,
                          Texture* mainTexture, glm::vec3 center);
    void Submit(DrawContext& context, const std::function<void()>& between, const std::function<void()>& beforeGrab);
    void Account(RenderStats& stats, const DrawItem& head) const;
    static DrawItem CustomItem(Renderable& owner, const Material& material, DrawKind kind);
    void AddItem(DrawItem item, Renderable* owner, glm::vec3 center);
    void Sort();

    RenderView view_;
    std::vector<DrawItem> items_;
    std::vector<MeshInstance> instances_;
    struct SortKey {
        uint64_t primary;
        uint64_t secondary;
        uint32_t index;
    };
    std::vector<SortKey> keys_;
    std::vector<uint32_t> order_;
    std::vector<std::pair<size_t, size_t>> runs_;  // ranges of order_ that share a draw
    bool grabbed_ = false;
};
