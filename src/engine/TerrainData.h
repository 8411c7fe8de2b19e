// TerrainData: the height grid and paint layers (alphamaps) of a terrain, read and written by
// rectangular blocks addressed [row = z][column = x]. Heights are normalised 0..1 of size.y and
// are clamped into that range when written. Renderers and colliders follow the edits through
// the version counters and ask which rectangle changed since the version they last saw.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

struct GridRect {
    int x = 0, z = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class TerrainData {
public:
    using Grid2 = std::vector<std::vector<float>>;               // [z][x]
    using Grid3 = std::vector<std::vector<std::vector<float>>>;  // [z][x][layer]

    TerrainData(int heightmapResolution, glm::vec3 size, int alphamapResolution, int alphamapLayers);

    int heightmapResolution() const { return heightRes_; }
    int alphamapWidth() const { return alphaRes_; }
    int alphamapHeight() const { return alphaRes_; }
    int alphamapLayers() const { return layers_; }
    glm::vec3 size() const { return size_; }

    // A block of `height` rows by `width` columns from (xBase, zBase). Out-of-range reads are
    // refused with an error and give an empty grid.
    Grid2 GetHeights(int xBase, int zBase, int width, int height) const;
    void SetHeights(int xBase, int zBase, const Grid2& heights);
    Grid3 GetAlphamaps(int xBase, int zBase, int width, int height) const;
    void SetAlphamaps(int xBase, int zBase, const Grid3& weights);

    // Direct access for renderers and colliders.
    float heightAt(int x, int z) const { return heights_[static_cast<size_t>(z) * heightRes_ + x]; }
    const std::vector<float>& rawHeights() const { return heights_; }
    float alphaAt(int x, int z, int layer) const {
        return alphas_[(static_cast<size_t>(z) * alphaRes_ + x) * layers_ + layer];
    }
    // World height above the terrain base at a point given relative to the terrain's corner,
    // interpolated between samples.
    float SampleHeight(float localX, float localZ) const;

    uint64_t heightsVersion() const { return heightsVersion_; }
    uint64_t alphamapsVersion() const { return alphasVersion_; }
    // The rectangle edited since `version`, or the whole grid when that is too long ago.
    GridRect HeightChangesSince(uint64_t version) const;
    GridRect AlphamapChangesSince(uint64_t version) const;

private:
    struct Change {
        uint64_t version;
        GridRect rect;
    };
    static GridRect ChangesSince(const std::deque<Change>& log, uint64_t version, uint64_t current, int resolution);
    static void Record(std::deque<Change>& log, uint64_t version, GridRect rect);
    bool InRange(int xBase, int zBase, int width, int height, int resolution) const;

    int heightRes_;
    glm::vec3 size_;
    int alphaRes_;
    int layers_;
    std::vector<float> heights_;
    std::vector<float> alphas_;
    uint64_t heightsVersion_ = 1;
    uint64_t alphasVersion_ = 1;
    std::deque<Change> heightLog_;
    std::deque<Change> alphaLog_;
};

using TerrainDataPtr = std::shared_ptr<TerrainData>;
