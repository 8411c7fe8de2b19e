// Terrain: draws a TerrainData (height grid and paint layers) at its object's position (the
// corner with the smallest x and z; rotation and scale are ignored), as a splat of up to
// four paint layers, each a texture tiled over `tileSize` world units and tinted. The grid
// is drawn in chunks of 32 × 32 cells, culled one by one; chunks further away take every
// second or fourth sample, and each level of detail is one instanced draw.
// Heights and paint weights live in GPU textures; after an edit only the changed block of
// samples is sent again (TerrainData::HeightChangesSince / AlphamapChangesSince). The
// heightfield collider is a separate component sharing the same TerrainData.
// With an apron the ground goes on past the edges out to `apronReach` world units, painted as
// the rim is, at the rim's height near it and settling to `apronLevel` further out (ground
// that lies lower, such as a sea bed, stays low): so that the world has no edge in sight. It
// is drawn only; nothing stands or collides on it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/TerrainData.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

struct RenderView;

struct TerrainLayer {
    TexturePtr texture;  // null: plain tint
    glm::vec4 tint{1.0f};
    glm::vec2 tileSize{10.0f, 10.0f};  // world units one texture repeat covers
    // Painted from world-space noise in the tint's colours instead of the tiled texture:
    // scorched soil with a ragged edge, for what explosions paint.
    bool scarred = false;
};

class Terrain final : public Renderable {
public:
    static constexpr int kChunkCells = 32;
    static constexpr int kLevels = 3;  // levels of detail: every 1st, 2nd, 4th sample

    TerrainDataPtr terrainData;
    std::vector<TerrainLayer> layers;  // one per paint layer
    MaterialPtr materialTemplate;      // null: "Nature/Terrain/Splat"
    float apronReach = 0.0f;           // world units past the edges; 0: no apron
    float apronLevel = 0.0f;           // world height the apron settles to
    float apronBlend = 200.0f;         // world units over which it settles

    Terrain() = default;
    explicit Terrain(TerrainDataPtr data) : terrainData(std::move(data)) {}
    ~Terrain() override;

    // The first enabled terrain on an active object, or null.
    static Terrain* activeTerrain();

    glm::vec3 GetPosition() const;
    // World height of the terrain surface under a world point (interpolated).
    float SampleHeight(glm::vec3 worldPosition) const;

    // Samples sent to the GPU since the terrain was made, to see that edits send only blocks.
    struct UploadCounts {
        long heightSamples = 0;
        long alphaSamples = 0;
    };
    UploadCounts uploads() const { return uploads_; }

    void OnEnable() override;
    void OnDisable() override;
    void Collect(DrawList& list) override;
    void Prepare(DrawContext& context, DrawItem& item) override;
    void Draw(DrawContext& context, const DrawItem& item) override;

protected:
    Bounds LocalBounds() override;  // in world space: a terrain is placed by position only
    bool boundsInWorld() const override { return true; }
    uint64_t ContentVersion() override;

private:
    struct Gpu {
        GLuint heights = 0;
        GLuint control = 0;
        uint64_t generation = 0;
        uint64_t heightsVersion = 0;
        uint64_t alphasVersion = 0;
        const TerrainData* data = nullptr;
    };
    // The level of detail of a chunk: 0 within two chunk lengths of the camera, 1 within four.
    static int LevelFor(const Bounds& chunk, const RenderView& view, float chunkSize);
    void Upload();
    void RefreshChunkHeights(GridRect rect);
    void ReleaseGpu();

    Gpu gpu_;
    UploadCounts uploads_;
    MaterialPtr material_;
    // Height range (world units above the base) of each chunk, for culling.
    std::vector<glm::vec2> chunkHeights_;
    int chunksPerSide_ = 0;
    uint64_t chunkHeightsVersion_ = 0;
    const TerrainData* chunkData_ = nullptr;
};
