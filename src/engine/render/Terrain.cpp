/*
 * Draws a height-mapped terrain as instanced chunk grids at several levels of detail, with an
 * optional apron of ground around it. Collect brings the material up to date and queues one item
 * per level plus one for the apron; Prepare picks the visible chunks of that level and appends
 * their instance data; Draw uploads changed samples and issues the call. Prepare must come before
 * Draw, which reads the offset and count left in the item. The grids are shared by all terrains,
 * as they hold sample offsets only and the vertex shader fetches the heights.
 */
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/EnabledList.h"
#include "engine/render/StreamBuffer.h"

namespace {
// A vertex array of sample offsets (x, skirt or 0, z: three floats a vertex) with its index
// buffer, as the terrain layout reads them.
template <typename Index>
void UploadGrid(GLuint& vao, GLuint& vertices, GLuint& indices, const std::vector<float>& positions,
                const std::vector<Index>& order) {
    // The vertex array records the element buffer bound while it is current, and attribute 0
    // records the array buffer, so the array has to be bound before either.
    glGenVertexArrays(1, &vao);
    Gl::BindVertexArray(vao);
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(order.size() * sizeof(Index)), order.data(), GL_STATIC_DRAW);
}

// The grids chunks are drawn with, one per level of detail: level k takes every 2^k-th
// sample. Vertices hold their sample offsets in x and z; y is 1 for the skirt, a copy of the
// rim hung below it, which hides the cracks where chunks of different levels meet.
struct ChunkGrid {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    uint64_t generation = 0;

    // Positions are multiplied by step, so a chunk spans kChunkCells samples at every level, which
    // needs kChunkCells to be divisible by step. Indices are 16 bit: the (n + 1) * (n + 1) surface
    // vertices and the 8 * n skirt vertices together must not pass 65536.
    bool Ensure(int level) {
        if (vao && Gl::Owns(generation)) return true;
        const int step = 1 << level, n = Terrain::kChunkCells / step;
        std::vector<float> positions;
        auto add = [&](int x, int z, float skirt) {
            positions.insert(positions.end(), {static_cast<float>(x * step), skirt, static_cast<float>(z * step)});
            return static_cast<uint16_t>(positions.size() / 3 - 1);
        };
        // Row by row, so that vertex (x, z) has index z * (n + 1) + x; the triangles and the skirt
        // both count on it.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x) add(x, z, 0.0f);
        std::vector<uint16_t> order;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // b is the vertex one row further in z. With n = 4, cell (1, 2) has a = 11 and b =
                // 16, giving triangles 11, 16, 17 and 11, 17, 12.
                const uint16_t a = static_cast<uint16_t>(z * (n + 1) + x), b = static_cast<uint16_t>(a + n + 1);
                // Facing up: cross(b - a, c - a) points to +Y.
                order.insert(order.end(), {a, b, static_cast<uint16_t>(b + 1), a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1)});
            }
        // The rim, once round, with its skirt wound both ways (it is seen from either side).
        std::vector<glm::ivec2> rim;
        // Each of the four loops stops short of the corner the next one starts with, so no point
        // comes twice: n = 2 gives 8 points.
        for (int x = 0; x < n; ++x) rim.push_back({x, 0});
        for (int z = 0; z < n; ++z) rim.push_back({n, z});
        for (int x = n; x > 0; --x) rim.push_back({x, n});
        for (int z = n; z > 0; --z) rim.push_back({0, z});
        for (size_t i = 0; i < rim.size(); ++i) {
            // The modulo joins the last rim point to the first and closes the skirt.
            const glm::ivec2 p = rim[i], q = rim[(i + 1) % rim.size()];
            const uint16_t a = static_cast<uint16_t>(p.y * (n + 1) + p.x), b = static_cast<uint16_t>(q.y * (n + 1) + q.x);
            // The upper edge reuses the surface vertices, so it cannot part from them; only the
            // hanging edge is new.
            const uint16_t a2 = add(p.x, p.y, 1.0f), b2 = add(q.x, q.y, 1.0f);
            order.insert(order.end(), {a, b, b2, a, b2, a2, a, b2, b, a, a2, b2});
        }
        UploadGrid(vao, vertices, indices, positions, order);
        indexCount = static_cast<GLsizei>(order.size());
        generation = Gl::Generation();
        return true;
    }
};

// Valid for levels 0 to kLevels - 1. The apron's tag lies past the end and must not be used here.
ChunkGrid& grid(int level) {
    static ChunkGrid grids[Terrain::kLevels];
    return grids[level];
}

// The apron: square rings around the grid, in sample units from the grid's first sample,
// from the rim (on every fourth rim sample) outwards. Rebuilt when the grid or the reach
// changes.
struct ApronGrid {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    uint64_t generation = 0;
    int last = 0;
    float reach = 0.0f;

    // Only one apron is kept, so terrains that differ in size or reach rebuild it in turn. The
    // exact float comparison works because Draw passes the same rounded value as long as its
    // inputs stay the same.
    bool Ensure(int lastSample, float reachSamples) {
        if (vao && Gl::Owns(generation) && last == lastSample && reach == reachSamples) return true;
        // The old objects must go first, since UploadGrid overwrites their names.
        Release();
        last = lastSample;
        reach = reachSamples;
        const int step = 4;
        std::vector<glm::vec2> rim;
        // As with the chunk rim, each side leaves its end corner to the next. With last = 512
        // every side gives 128 points, 512 in all.
        for (int x = 0; x < last; x += step) rim.push_back({x, 0});
        for (int z = 0; z < last; z += step) rim.push_back({last, z});
        for (int x = last; x > 0; x -= step) rim.push_back({x, last});
        for (int z = last; z > 0; z -= step) rim.push_back({0, z});
        // Rings close to the rim follow its heights finely; the far ones are few and wide.
        std::vector<float> rings = {0.0f};
        // A reach of 20 gives rings at 0, 2, 4.4, 9.68 and 20; the next step, about 21.3, would
        // pass the reach.
        for (float d = 2.0f; d < reach; d *= 2.2f) rings.push_back(d);
        rings.push_back(reach);
        const glm::vec2 centre(static_cast<float>(last) * 0.5f);
        // Divides the ring distance below, so it must not be 0.
        const float half = std::max(centre.x, 1.0f);
        std::vector<float> positions;
        for (float d : rings)
            for (glm::vec2 p : rim) {
                // Scaling about the centre moves each side out by d samples: with last = 512 and d
                // = 64 the factor is 1.25, and x = 512 becomes 256 + 320 = 576.
                const glm::vec2 q = centre + (p - centre) * (1.0f + d / half);
                positions.insert(positions.end(), {q.x, 0.0f, q.y});
            }
        // 32-bit indices, unlike the chunks, because the vertex count grows with the rim and the
        // number of rings. Draw has to name the matching type.
        std::vector<uint32_t> order;
        const uint32_t n = static_cast<uint32_t>(rim.size());
        for (uint32_t r = 0; r + 1 < rings.size(); ++r)
            for (uint32_t i = 0; i < n; ++i) {
                // a and b are neighbours on the inner ring, c and d the points straight outwards
                // from them; the modulo closes the ring.
                const uint32_t a = r * n + i, b = r * n + (i + 1) % n, c = a + n, d = b + n;
                // Facing up, as the chunks do.
                order.insert(order.end(), {a, b, d, a, d, c});
            }
        UploadGrid(vao, vertices, indices, positions, order);
        indexCount = static_cast<GLsizei>(order.size());
        generation = Gl::Generation();
        return true;
    }
    // Names are deleted only while this generation owns them, but cleared either way, so that the
    // next Ensure rebuilds.
    void Release() {
        if (Gl::Owns(generation)) {
            if (vao) glDeleteVertexArrays(1, &vao);
            if (vertices) glDeleteBuffers(1, &vertices);
            if (indices) glDeleteBuffers(1, &indices);
        }
        vao = vertices = indices = 0;
        indexCount = 0;
    }
};

ApronGrid& apron() {
    static ApronGrid grid;
    return grid;
}

// One past the last level, so it cannot be mistaken for a chunk item's tag.
constexpr int kApronTag = Terrain::kLevels;

// Joins name and number: "_Splat" and 2 look up "_Splat2".
int PropertyIdOf(const char* base, int index) { return Shader::PropertyId(std::string(base) + std::to_string(index)); }
}  // namespace

Terrain::~Terrain() { ReleaseGpu(); }

// The first one in the enabled list, or null when none is enabled.
Terrain* Terrain::activeTerrain() {
    const auto& terrains = EnabledList<Terrain>::items();
    return terrains.empty() ? nullptr : terrains.front();
}

void Terrain::OnEnable() {
    Renderable::OnEnable();
    EnabledList<Terrain>::Add(this);
}

void Terrain::OnDisable() {
    Renderable::OnDisable();
    EnabledList<Terrain>::Remove(this);
}

glm::vec3 Terrain::GetPosition() const { return transform()->position(); }

// Only the position is taken off, so a rotation or scale on the transform has no effect. Without
// data the answer is 0, not the object's height.
float Terrain::SampleHeight(glm::vec3 worldPosition) const {
    if (!terrainData) return 0.0f;
    const glm::vec3 base = GetPosition();
    return base.y + terrainData->SampleHeight(worldPosition.x - base.x, worldPosition.z - base.z);
}

// Mixes the data's address with its version, so both swapping the data and editing its heights
// give a new value.
uint64_t Terrain::ContentVersion() {
    return terrainData ? reinterpret_cast<uintptr_t>(terrainData.get()) * 31 + terrainData->heightsVersion() : 0;
}

Bounds Terrain::LocalBounds() {
    if (!terrainData) return {};
    // Has to run before the loop, which reads the cached chunk heights.
    RefreshChunkHeights(terrainData->HeightChangesSince(chunkHeightsVersion_));
    // Starts inverted, lowest at the top and highest at the bottom, so the first chunk replaces
    // both.
    float lo = terrainData->size().y, hi = 0.0f;
    for (const glm::vec2& h : chunkHeights_) {
        lo = std::min(lo, h.x);
        hi = std::max(hi, h.y);
    }
    const glm::vec3 size = terrainData->size();
    const glm::vec3 base = GetPosition();
    const float reach = std::max(apronReach, 0.0f);
    // The position is already included, and the apron widens the box on all four sides.
    return Bounds::FromMinMax(base + glm::vec3(-reach, lo, -reach), base + glm::vec3(size.x + reach, hi, size.z + reach));
}

void Terrain::RefreshChunkHeights(GridRect rect) {
    const TerrainData& data = *terrainData;
    const int cells = data.heightmapResolution() - 1;
    // Rounds up, so a partial chunk covers the remainder: with chunks of 16 cells, 40 cells need
    // (40 + 15) / 16 = 3.
    const int perSide = (cells + kChunkCells - 1) / kChunkCells;
    // Other data or another chunk count makes the whole cache stale, so the caller's block is
    // replaced by the full grid.
    if (chunkData_ != &data || perSide != chunksPerSide_) {
        chunkData_ = &data;
        chunksPerSide_ = perSide;
        chunkHeights_.assign(static_cast<size_t>(perSide) * perSide, glm::vec2(0.0f));
        rect = {0, 0, cells + 1, cells + 1};
    }
    // Noted before the early return, so that the next call asks only for changes after this one.
    chunkHeightsVersion_ = data.heightsVersion();
    if (rect.empty()) return;
    // Every chunk touching the block (chunks share their edge samples).
    const int cx0 = std::max(0, (rect.x - 1) / kChunkCells), cz0 = std::max(0, (rect.z - 1) / kChunkCells);
    // With chunks of 16 cells, a change to sample 16 alone gives first chunk (16 - 1) / 16 = 0 and
    // last chunk (16 + 1) / 16 = 1: both own that edge sample.
    const int cx1 = std::min(perSide - 1, (rect.x + rect.width) / kChunkCells);
    const int cz1 = std::min(perSide - 1, (rect.z + rect.height) / kChunkCells);
    const float height = data.size().y;
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx) {
            // Stored heights are fractions from 0 to 1, so this range starts inverted too.
            float lo = 1.0f, hi = 0.0f;
            // The upper bound is inclusive because neighbours share an edge; the minimum stops a
            // partial chunk at the last sample.
            for (int z = cz * kChunkCells; z <= std::min(cells, (cz + 1) * kChunkCells); ++z)
                for (int x = cx * kChunkCells; x <= std::min(cells, (cx + 1) * kChunkCells); ++x) {
                    const float h = data.heightAt(x, z);
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            chunkHeights_[static_cast<size_t>(cz) * perSide + cx] = {lo * height, hi * height};
        }
}

void Terrain::ReleaseGpu() {
    if (Gl::Owns(gpu_.generation)) {
        for (GLuint* t : {&gpu_.heights, &gpu_.control})
            if (*t) {
                // Deleting frees the name for GL to hand out again, so Gl has to drop its record
                // of it first.
                Gl::ForgetTexture(*t);
                glDeleteTextures(1, t);
            }
    }
    gpu_ = Gpu{};
}

void Terrain::Upload() {
    const TerrainData& data = *terrainData;
    // Storage is sized here, once per data object and generation; the blocks further down fill it.
    // ReleaseGpu also resets the versions those blocks are measured against.
    if (gpu_.data != &data || !Gl::Owns(gpu_.generation)) {
        ReleaseGpu();
        gpu_.data = &data;
        gpu_.generation = Gl::Generation();
        glGenTextures(1, &gpu_.heights);
        glGenTextures(1, &gpu_.control);
        const int res = data.heightmapResolution(), alphaRes = data.alphamapWidth();
        Gl::BindTexture(TextureUnit::Scratch, GL_TEXTURE_2D, gpu_.heights);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, res, res, 0, GL_RED, GL_FLOAT, nullptr);
        // GL_R32F cannot be filtered linearly in plain OpenGL ES 3, and the default minifying
        // filter expects mipmaps. The shader reads single texels, so nearest is enough.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        Gl::BindTexture(TextureUnit::Scratch, GL_TEXTURE_2D, gpu_.control);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, alphaRes, alphaRes, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // With the default repeat, linear filtering would blend paint from the opposite edge into
        // the rim.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (data.alphamapLayers() > 4)
            Debug::LogError("Terrain: " + std::to_string(data.alphamapLayers()) + " paint layers; only the first 4 are drawn");
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GridRect heights = data.HeightChangesSince(gpu_.heightsVersion);
    if (!heights.empty()) {
        // Straight from the grid: rows of the block within the whole row length.
        const int res = data.heightmapResolution();
        // For 513 samples a side and a block at (10, 20), GL starts reading 20 * 513 + 10 = 10270
        // floats into the array, so no copy is needed.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, res);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, heights.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, heights.z);
        Gl::BindTexture(TextureUnit::Scratch, GL_TEXTURE_2D, gpu_.heights);
        glTexSubImage2D(GL_TEXTURE_2D, 0, heights.x, heights.z, heights.width, heights.height, GL_RED, GL_FLOAT,
                        data.rawHeights().data());
        // This state belongs to the context and outlives the call. The paint block below is
        // tightly packed and would be read wrongly with it.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        uploads_.heightSamples += static_cast<long>(heights.width) * heights.height;
    }
    gpu_.heightsVersion = data.heightsVersion();
    const GridRect alphas = data.AlphamapChangesSince(gpu_.alphasVersion);
    if (!alphas.empty()) {
        const int layers = std::min(4, data.alphamapLayers());
        // Four bytes a texel, starting at 0, so channels without a paint layer carry no weight.
        std::vector<uint8_t> block(static_cast<size_t>(alphas.width) * alphas.height * 4, 0);
        for (int z = 0; z < alphas.height; ++z)
            for (int x = 0; x < alphas.width; ++x)
                for (int k = 0; k < layers; ++k)
                    block[(static_cast<size_t>(z) * alphas.width + x) * 4 + k] = ColorByte(data.alphaAt(alphas.x + x, alphas.z + z, k));
        Gl::BindTexture(TextureUnit::Scratch, GL_TEXTURE_2D, gpu_.control);
        glTexSubImage2D(GL_TEXTURE_2D, 0, alphas.x, alphas.z, alphas.width, alphas.height, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
        uploads_.alphaSamples += static_cast<long>(alphas.width) * alphas.height;
    }
    gpu_.alphasVersion = data.alphamapsVersion();
}

void Terrain::Collect(DrawList& list) {
    // Prepare and Draw use terrainData without checking it, so nothing may be queued when it is
    // null. Shadow passes get no terrain.
    if (!terrainData || list.view().shadowPass) return;
    // Works on its own copy, so the layer values set below do not touch the template. The copy is
    // made anew only when the template's shader differs.
    if (!material_ || (materialTemplate && material_->shader() != materialTemplate->shader())) {
        material_ = materialTemplate ? std::make_shared<Material>(*materialTemplate) : Material::Create("Nature/Terrain/Splat");
        material_->name = "terrain";
    }
    static const int splat[4] = {PropertyIdOf("_Splat", 0), PropertyIdOf("_Splat", 1), PropertyIdOf("_Splat", 2), PropertyIdOf("_Splat", 3)};
    static const int tint[4] = {PropertyIdOf("_Tint", 0), PropertyIdOf("_Tint", 1), PropertyIdOf("_Tint", 2), PropertyIdOf("_Tint", 3)};
    static const int tile[4] = {PropertyIdOf("_Tile", 0), PropertyIdOf("_Tile", 1), PropertyIdOf("_Tile", 2), PropertyIdOf("_Tile", 3)};
    static const int controlTexel = Shader::PropertyId("_ControlTexel");
    static const int scarredId = Shader::PropertyId("_Scarred");
    glm::vec4 scarred(0.0f);
    for (int i = 0; i < 4; ++i) {
        // Slots past the end of layers get a default layer, which also clears what a removed layer
        // had set.
        const TerrainLayer layer = i < static_cast<int>(layers.size()) ? layers[static_cast<size_t>(i)] : TerrainLayer{};
        // Values are compared before they are set, so an unchanged layer leaves the material
        // alone.
        if (material_->GetTexture(splat[i]) != layer.texture) material_->SetTexture(splat[i], layer.texture);
        if (material_->GetVector(tint[i]) != layer.tint) material_->SetVector(tint[i], layer.tint);
        const glm::vec4 tiling(glm::max(layer.tileSize, glm::vec2(1e-3f)), 0.0f, 0.0f);
        if (material_->GetVector(tile[i]) != tiling) material_->SetVector(tile[i], tiling);
        scarred[i] = layer.scarred ? 1.0f : 0.0f;
    }
    if (material_->GetVector(scarredId) != scarred) material_->SetVector(scarredId, scarred);
    if (material_->GetVector(controlTexel) != glm::vec4(1, 1, 0, 0)) material_->SetVector(controlTexel, glm::vec4(1, 1, 0, 0));
    // One draw per level of detail; each takes the chunks at its distance.
    for (int level = 0; level < kLevels; ++level) list.AddCustom(*this, *material_, DrawKind::Terrain, level);
    if (apronReach > 0.0f) list.AddCustom(*this, *material_, DrawKind::Terrain, kApronTag);
}

int Terrain::LevelFor(const Bounds& chunk, const RenderView& view, float chunkSize) {
    // Without perspective, distance does not change the size on screen, so every chunk gets full
    // detail.
    if (view.orthographic) return 0;
    // From the camera to the nearest point of the chunk, in chunk lengths.
    const glm::vec3 nearest = glm::clamp(view.position, chunk.min(), chunk.max());
    // With chunks 32 units long, a camera 100 units away is at 3.1 lengths and gets level 1.
    // Inside the box the distance is 0, hence level 0.
    const float d = glm::length(nearest - view.position) / chunkSize;
    return d < 2.0f ? 0 : d < 4.0f ? 1 : 2;
}

void Terrain::Prepare(DrawContext& context, DrawItem& item) {
    const TerrainData& data = *terrainData;
    // The apron is not tested against the frustum; its single instance is always drawn.
    if (item.tag == kApronTag) {
        // One instance at the grid's first sample, marked as the apron (w = 1).
        const glm::vec4 instance(0.0f, 0.0f, 1.0f, 1.0f);
        item.offset = context.terrainInstances.Append(std::vector<glm::vec4>{instance});
        item.count = 1;
        item.trianglesEach = 0;
        return;
    }
    // Heights may have changed since the bounds were last asked for; with no changes this returns
    // early.
    RefreshChunkHeights(data.HeightChangesSince(chunkHeightsVersion_));
    const glm::vec3 base = GetPosition();
    const int cells = data.heightmapResolution() - 1;
    const glm::vec2 cell = glm::vec2(data.size().x, data.size().z) / static_cast<float>(cells);
    const float chunkSize = static_cast<float>(kChunkCells) * std::max(cell.x, cell.y);
    std::vector<glm::vec4> chunks;
    for (int cz = 0; cz < chunksPerSide_; ++cz)
        for (int cx = 0; cx < chunksPerSide_; ++cx) {
            const glm::vec2 h = chunkHeights_[static_cast<size_t>(cz) * chunksPerSide_ + cx];
            const glm::vec2 x0 = glm::vec2(cx, cz) * static_cast<float>(kChunkCells) * cell;
            // The last chunk may be partial, so its box ends at the grid's edge.
            const glm::vec2 x1 = glm::min(glm::vec2(cx + 1, cz + 1) * static_cast<float>(kChunkCells), glm::vec2(static_cast<float>(cells))) * cell;
            const Bounds b = Bounds::FromMinMax(base + glm::vec3(x0.x, h.x, x0.y), base + glm::vec3(x1.x, h.y, x1.y));
            // LevelFor gives a chunk one level, so it passes for one tag at most and is not drawn
            // twice. The box uses the chunk's own height range, which lets low ground drop out of
            // view.
            if (LevelFor(b, context.view, chunkSize) != item.tag || !context.view.frustum.Intersects(b)) continue;
            // First sample in x and z, then the vertex spacing in samples (4 at level 2), which
            // sets the skirt's depth; w = 0 marks a chunk.
            chunks.push_back({static_cast<float>(cx * kChunkCells), static_cast<float>(cz * kChunkCells), static_cast<float>(1 << item.tag), 0.0f});
        }
    item.offset = context.terrainInstances.Append(chunks);
    item.count = static_cast<uint32_t>(chunks.size());
    // With chunks of 16 cells, level 1 has n = 8 and 2 * 8 * 8 = 128 triangles.
    const int n = kChunkCells >> item.tag;
    item.trianglesEach = static_cast<uint32_t>(2 * n * n);  // the skirt aside
}

void Terrain::Draw(DrawContext& context, const DrawItem& item) {
    // Returns before any upload, so a level with no visible chunk costs nothing here.
    if (item.count == 0) return;
    const bool isApron = item.tag == kApronTag;
    const int last = terrainData->heightmapResolution() - 1;
    // The longer cell side turns the reach into samples: 100 units at 3 a cell round up to 34. The
    // max() guards the division for a grid of one sample.
    const float cellSize = std::max(terrainData->size().x, terrainData->size().z) / static_cast<float>(std::max(last, 1));
    // The apron's tag has no slot in the grids, so level 0 stands in and is left unused.
    ChunkGrid& chunkGrid = grid(isApron ? 0 : item.tag);
    if (isApron ? !apron().Ensure(last, std::ceil(apronReach / cellSize)) : !chunkGrid.Ensure(item.tag)) return;
    Upload();
    const Material& material = *item.material;
    if (!material.Bind(VertexLayout::Terrain)) return;
    ApplyRenderState(*material.shader());
    Shader& shader = *material.shader();
    const TerrainData& data = *terrainData;
    const glm::vec3 size = data.size(), base = GetPosition();
    const GLint sizeAt = shader.Location(VertexLayout::Terrain, "_TerrainSize");
    const GLint originAt = shader.Location(VertexLayout::Terrain, "_TerrainOrigin");
    const GLint apronAt = shader.Location(VertexLayout::Terrain, "_TerrainApron");
    if (sizeAt >= 0) glUniform4f(sizeAt, size.x, size.y, size.z, static_cast<float>(data.heightmapResolution()));
    if (originAt >= 0) glUniform4f(originAt, base.x, base.y, base.z, 0.0f);
    // The blend distance is at least 1, because smoothstep is undefined when its two edges meet.
    if (apronAt >= 0) glUniform4f(apronAt, apronLevel, std::max(apronBlend, 1.0f), 0.0f, 0.0f);
    // Has to follow Upload, which may have replaced both textures.
    Gl::BindTexture(TextureUnit::Height, GL_TEXTURE_2D, gpu_.heights);
    Gl::BindTexture(TextureUnit::Control, GL_TEXTURE_2D, gpu_.control);
    // Bound before attribute 4 is set up, because the vertex array stores that state. The shared
    // grids serve many items, so the pointer is set anew for each draw.
    Gl::BindVertexArray(isApron ? apron().vao : chunkGrid.vao);
    // Sends the instance data appended in Prepare; the returned name must be bound when the
    // pointer is set.
    glBindBuffer(GL_ARRAY_BUFFER, context.terrainInstances.Flush());
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), reinterpret_cast<void*>(item.offset));
    // Advances i_Chunk once per instance instead of once per vertex.
    glVertexAttribDivisor(4, 1);
    if (isApron) {
        // The index type must match what each grid uploaded: 32 bit for the apron, 16 bit for
        // chunks.
        glDrawElementsInstanced(GL_TRIANGLES, apron().indexCount, GL_UNSIGNED_INT, nullptr, 1);
    } else {
        glDrawElementsInstanced(GL_TRIANGLES, chunkGrid.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(item.count));
    }
}
